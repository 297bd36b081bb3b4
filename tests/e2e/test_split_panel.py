"""The split panel of the real program: split by count and by size, and the error boxes."""

import os
import unittest

from pyatspi import (ROLE_COMBO_BOX, ROLE_FRAME, ROLE_LABEL, ROLE_PUSH_BUTTON, ROLE_RADIO_BUTTON,
                     ROLE_SPIN_BUTTON, ROLE_TEXT)

import fixture
from fixture import choose, one, press, run, text_of, type_into, wait_for

setUpModule = fixture.start_session

SOURCE_SIZE = 1_000_003


class SplitPanelTest(fixture.ParvenelTest):
    def setUp(self):
        super().setUp()
        self.panel = one(self.parvenel.window, ROLE_FRAME, "分割")
        self.source = self.write("source.bin", os.urandom(SOURCE_SIZE))
        self.destination = self.path("pieces")
        os.mkdir(self.destination)

    def control(self, role, name=None, description=None):
        return one(self.panel, role, name, description)

    def split(self):
        """Presses "分割" and returns the closing box's caption and text."""
        press(self.control(ROLE_PUSH_BUTTON, "分割"))
        return self.parvenel.read_message_box()

    def info_line(self):
        return self.control(ROLE_LABEL, description="分割信息").name

    def assert_pieces(self, sizes):
        """The one result folder holds Part01... of `sizes`, each its range of the source."""
        folders = os.listdir(self.destination)
        self.assertEqual(len(folders), 1, folders)
        self.assertRegex(folders[0], r"^result\d{6}$")
        folder = os.path.join(self.destination, folders[0])
        names = [f"Part{number:02d}" for number in range(1, len(sizes) + 1)]
        self.assertEqual(sorted(os.listdir(folder)), names)
        offset = 0
        for name, size in zip(names, sizes):
            piece = os.path.join(folder, name)
            self.assertEqual(os.path.getsize(piece), size, name)
            run("cmp", f"--ignore-initial={offset}:0", f"--bytes={size}", self.source, piece)
            offset += size
        self.assertEqual(offset, SOURCE_SIZE)

    def test_split_by_count_with_the_open_dialog_and_the_folder_picker(self):
        press(self.control(ROLE_PUSH_BUTTON, "选择", "选择待分割的文件"))
        self.parvenel.answer_file_dialog(self.source, "the open dialog")
        size_line = f"当前待分割文件大小为:{SOURCE_SIZE}字节"
        wait_for("the size line", lambda: self.control(
            ROLE_LABEL, description="待分割文件的大小").name == size_line)
        press(self.control(ROLE_PUSH_BUTTON, "选择", "选择存放分割结果的目录"))
        self.parvenel.answer_file_dialog(self.destination, "the folder picker")
        self.assertEqual(text_of(self.control(ROLE_TEXT, "目标路径")), self.destination)
        press(self.control(ROLE_RADIO_BUTTON, "按数量"))
        self.control(ROLE_SPIN_BUTTON, "分割份数").queryValue().currentValue = 4

        self.assertEqual(self.split(), ("提示信息", "文件分割成功"))
        self.assertEqual(self.info_line(), "每份文件大小:244.14KB,分割为:4份")
        self.assert_pieces([250_001] * 3 + [250_000])

    def test_split_by_size_with_typed_paths(self):
        type_into(self.control(ROLE_TEXT, "文件路径"), self.source)
        type_into(self.control(ROLE_TEXT, "目标路径"), self.destination)
        self.control(ROLE_SPIN_BUTTON, "每份大小").queryValue().currentValue = 300
        choose(self.control(ROLE_COMBO_BOX, description="大小单位"), "KB")

        self.assertEqual(self.split(), ("提示信息", "文件分割成功"))
        self.assertEqual(self.info_line(), "每份文件大小:300KB,分割为:4份")
        self.assert_pieces([307_200] * 3 + [78_403])

    def test_a_missing_source_or_destination_is_refused_before_anything_is_made(self):
        cases = [
            ("missing source", self.path("no-such-file"), self.destination, "待分割文件不存在"),
            ("missing destination", self.source, self.path("no-such-folder"), "目标路径不存在"),
        ]
        for what, source, destination, message in cases:
            with self.subTest(what):
                type_into(self.control(ROLE_TEXT, "文件路径"), source)
                type_into(self.control(ROLE_TEXT, "目标路径"), destination)
                self.assertEqual(self.split(), ("错误提示", message))
                self.assertEqual(os.listdir(self.destination), [])


if __name__ == "__main__":
    unittest.main()
