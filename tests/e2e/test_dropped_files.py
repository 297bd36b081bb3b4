"""Files dragged from another program and dropped onto the real program's two drop boxes: a name
in the code page of Chinese Windows reads decoded and reaches the checksum and the split byte for
byte."""

import os
import unittest

from pyatspi import ROLE_LABEL, ROLE_PUSH_BUTTON, ROLE_TEXT

import fixture
from fixture import drag_files, focus, one, press, run, text_of, type_into, wait_for

setUpModule = fixture.start_session

# "分割.txt" as a Chinese Windows writes it, as archives made there unpack it.
NAME = b"\xb7\xd6\xb8\xee.txt"
SHOWN = "分割.txt"
SIZE = 70_001


class DroppedFilesTest(fixture.ParvenelTest):
    def setUp(self):
        super().setUp()
        self.file = os.path.join(os.fsencode(self.work), NAME)
        with open(self.file, "wb") as out:
            out.write(os.urandom(SIZE))
        self.shown = os.path.join(self.work, SHOWN)

    def test_the_path_box_shows_the_name_decoded_and_checks_the_file(self):
        panel = self.parvenel.show_panel("加密")
        self.assertEqual(drag_files([self.file], one(panel, ROLE_TEXT, "文件路径:")), "copy")

        upper = run("md5sum", self.file).split()[0].decode().upper()
        grouped = "-".join(upper[i:i + 8] for i in range(0, 32, 8))
        result = one(panel, ROLE_TEXT, "校验码：")
        wait_for("the checksum", lambda: text_of(result) == grouped)
        self.assertEqual(text_of(one(panel, ROLE_TEXT, "文件路径:")), self.shown)
        self.assertEqual(self.parvenel.status_line(), SHOWN + ":校验码已生成！")

    def test_the_source_box_shows_the_name_decoded_and_the_split_reads_the_file(self):
        panel = self.parvenel.show_panel("分割")
        source = one(panel, ROLE_TEXT, "文件路径")
        self.assertEqual(drag_files([self.file], source), "copy")
        wait_for("the dropped name", lambda: text_of(source) == self.shown)

        destination = self.path("pieces")
        os.mkdir(destination)
        # The size line follows when the box loses the focus.
        focus(source)
        focus(one(panel, ROLE_TEXT, "目标路径"))
        size_line = one(panel, ROLE_LABEL, description="待分割文件的大小")
        wait_for("the size line", lambda: size_line.name == f"当前待分割文件大小为:{SIZE}字节")
        type_into(one(panel, ROLE_TEXT, "目标路径"), destination)
        press(one(panel, ROLE_PUSH_BUTTON, "分割"))
        self.assertEqual(self.parvenel.read_message_box(), ("提示信息", "文件分割成功"))
        [folder] = os.listdir(destination)
        pieces = sorted(os.listdir(os.path.join(destination, folder)))
        joined = self.path("joined")
        with open(joined, "wb") as out:
            for piece in pieces:
                with open(os.path.join(destination, folder, piece), "rb") as part:
                    out.write(part.read())
        run("cmp", self.file, joined)


if __name__ == "__main__":
    unittest.main()
