"""The join panel of the real program: the folder picker, Enter, the order buttons, the save
dialog and a missing piece's box."""

import os
import unittest

from pyatspi import ROLE_LIST, ROLE_PUSH_BUTTON, ROLE_TEXT, STATE_SELECTED

import fixture
from fixture import RETURN, focus, key, one, press, run, type_into, wait_for

setUpModule = fixture.start_session

PIECES = ["Part00", "Part01", "Part02", "Part03"]


class JoinPanelTest(fixture.ParvenelTest):
    def setUp(self):
        super().setUp()
        self.panel = self.parvenel.show_panel("组合")
        self.source = self.write("source.bin", os.urandom(100_000))
        self.folder = self.path("pieces")
        os.mkdir(self.folder)
        # Cut by GNU split, not by the program under test.
        run("split", "--bytes=30000", "--numeric-suffixes", "--suffix-length=2", self.source,
            os.path.join(self.folder, "Part"))
        self.output = self.path("joined.bin")

    def control(self, role, name=None, description=None):
        return one(self.panel, role, name, description)

    def listed(self):
        return [item.name for item in self.control(ROLE_LIST, "待合成文件列表")]

    def wait_listed(self, names):
        wait_for(f"the list {names}", lambda: self.listed() == names)

    def list_by_enter(self, names=PIECES):
        box = self.control(ROLE_TEXT, "文件目录")
        type_into(box, self.folder)
        focus(box)
        key(RETURN)
        wait_for("the pieces listed", lambda: sorted(self.listed()) == names)

    def join(self):
        """Presses "合成", names the output in the save dialog and returns the closing box."""
        press(self.control(ROLE_PUSH_BUTTON, "合成"))
        self.parvenel.answer_file_dialog(self.output, "the save dialog")
        return self.parvenel.read_message_box()

    def concatenation(self, names):
        """The named pieces put together by cat, for cmp."""
        expected = self.path("expected.bin")
        with open(expected, "wb") as out:
            out.write(run("cat", *(os.path.join(self.folder, name) for name in names)))
        return expected

    def test_folder_picker_lists_the_pieces_sorted_and_the_join_restores_the_source(self):
        press(self.control(ROLE_PUSH_BUTTON, "选择", "选择待合成文件所在的目录"))
        self.parvenel.answer_file_dialog(self.folder, "the folder picker")
        self.wait_listed(PIECES)
        self.assertEqual(self.join(), ("提示信息", "文件组合成功"))
        run("cmp", self.source, self.output)

    def test_order_buttons_change_the_list_and_the_join_follows_it(self):
        self.list_by_enter()
        # (button, the piece selected before pressing it or None, the list afterwards)
        steps = [
            ("字典降序", None, ["Part03", "Part02", "Part01", "Part00"]),
            ("字典升序", None, PIECES),
            ("向下移动", "Part00", ["Part01", "Part00", "Part02", "Part03"]),
            ("向上移动", "Part03", ["Part01", "Part00", "Part03", "Part02"]),
            ("删除选择", "Part00", ["Part01", "Part03", "Part02"]),
        ]
        for button, selected, after in steps:
            with self.subTest(button):
                if selected is not None:
                    item = self.control(ROLE_LIST)[self.listed().index(selected)]
                    press(item)
                    wait_for(f"{selected} selected",
                             lambda: item.getState().contains(STATE_SELECTED))
                press(self.control(ROLE_PUSH_BUTTON, button))
                self.wait_listed(after)
        self.assertEqual(self.join(), ("提示信息", "文件组合成功"))
        run("cmp", self.concatenation(["Part01", "Part03", "Part02"]), self.output)
        press(self.control(ROLE_PUSH_BUTTON, "清除列表"))
        self.wait_listed([])

    def test_pieces_named_in_the_chinese_code_page_are_listed_decoded_and_joined(self):
        # "分1" to "分4" as a Chinese Windows writes them: "分" is 0xB7 0xD6 there.
        for number, piece in enumerate(PIECES, 1):
            os.rename(os.path.join(self.folder, piece),
                      os.path.join(os.fsencode(self.folder), b"\xb7\xd6%d" % number))
        self.list_by_enter(["分1", "分2", "分3", "分4"])
        press(self.control(ROLE_PUSH_BUTTON, "字典升序"))
        self.wait_listed(["分1", "分2", "分3", "分4"])
        self.assertEqual(self.join(), ("提示信息", "文件组合成功"))
        run("cmp", self.source, self.output)

    def test_a_missing_piece_is_named_in_an_error_box_and_leaves_no_output(self):
        self.list_by_enter()
        os.remove(os.path.join(self.folder, "Part01"))
        self.assertEqual(self.join(), ("错误提示", "Part01文件不存在"))
        self.assertFalse(os.path.exists(self.output))


if __name__ == "__main__":
    unittest.main()
