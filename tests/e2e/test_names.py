"""What a screen reader announces in the real program: every control has a name, and the edit
boxes, spin edits, order buttons and pictures the names below, their labels attached."""

import unittest

import pyatspi
from pyatspi import (ROLE_COMBO_BOX, ROLE_FILLER, ROLE_IMAGE, ROLE_LABEL, ROLE_LIST,
                     ROLE_LIST_ITEM, ROLE_PUSH_BUTTON, ROLE_SCROLL_BAR, ROLE_SPIN_BUTTON,
                     ROLE_TEXT)

import fixture
from fixture import describe, descendants, one

setUpModule = fixture.start_session

# (panel, role, name, named by a label); the panel None is the window around the panels.
NAMES = [
    (None, ROLE_IMAGE, "Tessavo横幅", False),
    ("分割", ROLE_TEXT, "文件路径", True),
    ("分割", ROLE_TEXT, "目标路径", True),
    ("分割", ROLE_SPIN_BUTTON, "每份大小", True),
    ("分割", ROLE_SPIN_BUTTON, "分割份数", True),
    ("组合", ROLE_TEXT, "文件目录", True),
    ("组合", ROLE_LIST, "待合成文件列表", False),
    ("组合", ROLE_PUSH_BUTTON, "字典降序", False),
    ("组合", ROLE_PUSH_BUTTON, "字典升序", False),
    ("组合", ROLE_PUSH_BUTTON, "向上移动", False),
    ("组合", ROLE_PUSH_BUTTON, "向下移动", False),
    ("组合", ROLE_PUSH_BUTTON, "删除选择", False),
    ("组合", ROLE_PUSH_BUTTON, "清除列表", False),
    ("加密", ROLE_TEXT, "文件路径:", True),
    ("加密", ROLE_IMAGE, "文件图标", False),
    ("加密", ROLE_TEXT, "校验码：", True),
    ("加密", ROLE_TEXT, "明文", True),
    ("加密", ROLE_TEXT, "密文", True),
]

# Parts of Qt's compound controls that a screen reader reads through their control.
INNER_PARTS = {ROLE_FILLER, ROLE_SCROLL_BAR, ROLE_LIST_ITEM}


def labels_of(accessible):
    return [target.name for relation in accessible.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]


class NamesTest(fixture.ParvenelTest):
    def test_every_control_of_every_panel_has_a_name(self):
        def unnamed(accessible):
            role = accessible.getRole()
            if role in INNER_PARTS or accessible.parent.getRole() == ROLE_COMBO_BOX:
                return False
            # A label is read by its text; one still empty says what it will show.
            return not accessible.name and not (role == ROLE_LABEL and accessible.description)
        everything = descendants(self.parvenel.window, lambda _: True, only_showing=False)
        self.assertEqual([describe(a) for a in everything if unnamed(a)], [])
        # The walk went into the hidden panels and the status bar too.
        reached = {a.name for a in everything}
        self.assertLessEqual({"文件路径", "清除列表", "密文", "使用帮助", "关于", "合成进度"}, reached)

    def test_edit_boxes_spin_edits_order_buttons_and_pictures_announce_these_names(self):
        for panel_caption, role, name, labelled in NAMES:
            with self.subTest(name):
                panel = (self.parvenel.window if panel_caption is None
                         else self.parvenel.show_panel(panel_caption))
                control = one(panel, role, name)
                if labelled:
                    self.assertIn(name, labels_of(control))


if __name__ == "__main__":
    unittest.main()
