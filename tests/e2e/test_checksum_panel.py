"""The checksum panel of the real program: a file's checksum through the open dialog, with and
without the copy to the clipboard, the digest of a text, what the user does while a long checksum
runs, and a name in the Chinese code page."""

import os
import unittest

from pyatspi import ROLE_CHECK_BOX, ROLE_FRAME, ROLE_PUSH_BUTTON, ROLE_TEXT, STATE_CHECKED

import fixture
from fixture import (centre, click_at, drag_files, one, press, run, text_of, type_into, type_text,
                     wait_for)

setUpModule = fixture.start_session

# Long enough to be digested for seconds on any machine; sparse, so it takes no room on the disk.
BIG_SIZE = 2 << 30
# What a checksum of BIG_SIZE bytes may take on a busy machine.
BIG_TIMEOUT = 90
# md5sum of "abc".
ABC_DIGEST = "900150983cd24fb0d6963f7d28e17f72"


def md5sum(path, timeout=fixture.WAIT_TIMEOUT):
    # The digest alone: the name after it need not be UTF-8.
    return run("md5sum", path, timeout=timeout).split()[0].decode()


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

    # While the window digests it answers only between the digest's steps, so everything these
    # tests use meanwhile is found before, and the input is the real pointer and keyboard's.

    def start_long_checksum(self):
        """Starts the checksum of a big file through the dialog; returns once it is under way."""
        path = self.path("big.bin")
        with open(path, "wb") as out:
            out.truncate(BIG_SIZE)
        self.status = self.parvenel.status_label()
        press(self.control(ROLE_PUSH_BUTTON, "选择文件并校验"))
        self.parvenel.answer_file_dialog(path, "the open dialog")
        wait_for("the checksum under way", self.checksum_under_way)
        return path

    def checksum_under_way(self):
        return self.status.name.startswith("big.bin:已校验")

    def assert_still_under_way(self):
        self.assertTrue(self.checksum_under_way(), "over too soon: make BIG_SIZE bigger")

    def wait_checksum_shown(self):
        wait_for("the big file's checksum",
                 lambda: self.status.name == "big.bin:校验码已生成！", BIG_TIMEOUT)

    def test_clicks_and_keys_during_a_long_checksum_are_handled_after_it_in_order(self):
        plain, digest = self.control(ROLE_TEXT, "明文"), self.control(ROLE_TEXT, "密文")
        plain_at, encrypt_at = centre(plain), centre(self.control(ROLE_PUSH_BUTTON, "加密"))
        path = self.start_long_checksum()

        click_at(plain_at)
        type_text("abc")
        click_at(encrypt_at)
        during = (text_of(plain), text_of(digest))
        self.assert_still_under_way()
        self.assertEqual(during, ("", ""))

        self.wait_checksum_shown()
        wait_for("the digest of the typed text", lambda: text_of(digest) == ABC_DIGEST)
        self.assertEqual(text_of(plain), "abc")
        self.assertEqual(text_of(self.control(ROLE_TEXT, "校验码：")),
                         grouped(md5sum(path, BIG_TIMEOUT)))

    def test_a_screen_readers_press_during_a_long_checksum_is_handled_after_it(self):
        type_into(self.control(ROLE_TEXT, "明文"), "abc")
        digest, encrypt = self.control(ROLE_TEXT, "密文"), self.control(ROLE_PUSH_BUTTON, "加密")
        self.start_long_checksum()

        press(encrypt)
        during = text_of(digest)
        self.assert_still_under_way()
        self.assertEqual(during, "")

        self.wait_checksum_shown()
        wait_for("the digest of the text", lambda: text_of(digest) == ABC_DIGEST)

    def assert_ends_after_the_checksum(self, close):
        self.start_long_checksum()
        close()
        self.assert_still_under_way()
        self.assertIsNone(self.parvenel.process.poll())
        self.assertEqual(self.parvenel.process.wait(BIG_TIMEOUT), 0)

    def test_exit_during_a_long_checksum_ends_the_program_after_it(self):
        strip = one(self.parvenel.window, ROLE_FRAME, "导航")
        exit_at = centre(one(strip, ROLE_PUSH_BUTTON, "退出"))
        self.assert_ends_after_the_checksum(lambda: click_at(exit_at))

    def test_the_close_box_during_a_long_checksum_ends_the_program_after_it(self):
        # Alt+F4 is the window manager's own close, as its close box is.
        self.assert_ends_after_the_checksum(lambda: run("xdotool", "key", "alt+F4"))

    def test_a_file_dropped_during_a_long_checksum_is_checked_after_it(self):
        small = self.write("small.txt", b"abc")
        path_box = self.control(ROLE_TEXT, "文件路径:")
        self.start_long_checksum()

        self.assertEqual(drag_files([small], path_box), "copy")
        self.assert_still_under_way()

        # The big file's checksum shows only until the dropped file's replaces it.
        wait_for("the dropped file's checksum",
                 lambda: self.status.name == "small.txt:校验码已生成！", BIG_TIMEOUT)
        self.assertEqual(text_of(self.control(ROLE_TEXT, "校验码：")), grouped(ABC_DIGEST))

    def test_a_name_in_the_chinese_code_page_reads_decoded_and_its_file_is_checked(self):
        # "测试.txt" as a Chinese Windows writes it, typed into the dialog as Qt shows such a
        # name, with U+FFFD for each byte that is not UTF-8.
        path = os.path.join(os.fsencode(self.work), b"\xb2\xe2\xca\xd4.txt")
        with open(path, "wb") as out:
            out.write(os.urandom(50_000))
        press(self.control(ROLE_PUSH_BUTTON, "选择文件并校验"))
        self.parvenel.answer_file_dialog(path.decode(errors="replace"), "the open dialog")
        result = self.control(ROLE_TEXT, "校验码：")
        wait_for("the checksum", lambda: text_of(result) == grouped(md5sum(path)))
        self.assertEqual(text_of(self.control(ROLE_TEXT, "文件路径:")),
                         os.path.join(self.work, "测试.txt"))
        self.assertEqual(self.parvenel.status_line(), "测试.txt:校验码已生成！")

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
