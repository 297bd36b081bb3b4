"""The checksum panel of the real program: a file's checksum through the open dialog, with and
without the copy to the clipboard, and the digest of a text."""

import os
import unittest

from pyatspi import ROLE_CHECK_BOX, ROLE_PUSH_BUTTON, ROLE_TEXT, STATE_CHECKED

import fixture
from fixture import one, press, run, text_of, type_into, wait_for

setUpModule = fixture.start_session


def md5sum(path):
    return run("md5sum", path).decode().split()[0]


def grouped(digest):
    upper = digest.upper()
    return "-".join(upper[i:i + 8] for i in range(0, 32, 8))


class ChecksumPanelTest(fixture.ParvenelTest):
    def setUp(self):
        super().setUp()
        self.panel = self.parvenel.show_panel("加密")

    def control(self, role, name=None):
        return one(self.panel, role, name)

    def test_file_checksum_through_the_open_dialog_equals_md5sum(self):
        copy_box = self.control(ROLE_CHECK_BOX, "加密后复制到剪贴板")
        for copies in (True, False):
            with self.subTest(copies=copies):
                if copy_box.getState().contains(STATE_CHECKED) != copies:
                    press(copy_box)
                    wait_for("the copy box toggled",
                             lambda: copy_box.getState().contains(STATE_CHECKED) == copies)
                name = f"data-{copies}.bin"
                path = self.write(name, os.urandom(70_000))
                expected = grouped(md5sum(path))
                self.parvenel.set_clipboard("before")

                press(self.control(ROLE_PUSH_BUTTON, "选择文件并校验"))
                self.parvenel.answer_file_dialog(path, "the open dialog")
                result = self.control(ROLE_TEXT, "校验码：")
                wait_for("the checksum", lambda: text_of(result) == expected)
                self.assertEqual(text_of(self.control(ROLE_TEXT, "文件路径:")), path)
                self.assertEqual(self.parvenel.status_line(), name + ":校验码已生成！")
                self.assertEqual(self.parvenel.clipboard(), expected if copies else "before")

    def test_text_digest_of_abc_equals_md5sum_and_is_copied(self):
        type_into(self.control(ROLE_TEXT, "明文"), "abc")
        press(self.control(ROLE_PUSH_BUTTON, "加密"))
        expected = md5sum(self.write("abc.txt", b"abc"))
        digest = self.control(ROLE_TEXT, "密文")
        wait_for("the digest of abc", lambda: text_of(digest) == expected)
        press(self.control(ROLE_PUSH_BUTTON, "复制"))
        wait_for("the digest on the clipboard", lambda: self.parvenel.clipboard() == expected)


if __name__ == "__main__":
    unittest.main()
