"""Names the tests that skipped themselves, with their reasons, from the GoogleTest reports that
the test programs left in a folder (GTEST_OUTPUT=xml:FOLDER/). Where a whole program is one CTest
test, as under an emulator, this is the only place a skip shows."""

import glob
import os
import sys
import xml.etree.ElementTree as ElementTree


def skipped_tests(folder):
    """(program, test, reason) for each skipped test of the reports in `folder`, in name order."""
    for report in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        program = os.path.splitext(os.path.basename(report))[0]
        for case in ElementTree.parse(report).iter("testcase"):
            skipped = case.find("skipped")
            if case.get("result") == "skipped" and skipped is not None:
                # The message starts with the file and line of the skip; the reason follows.
                reason = skipped.get("message", "").partition("\n")[2].strip() or "(no reason)"
                yield program, f"{case.get('classname')}.{case.get('name')}", reason


def main(folder):
    skips = list(skipped_tests(folder))
    print(f"== {len(skips)} tests skipped themselves")
    for program, test, reason in skips:
        print(f"   {test} ({program}): {' '.join(reason.split())}")


if __name__ == "__main__":
    main(sys.argv[1])
