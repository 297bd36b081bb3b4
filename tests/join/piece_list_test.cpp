#include "join/piece_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "temp_dir.h"

namespace parvenel {
namespace {

using test_support::TempDir;
using test_support::WriteFile;

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ListFolderFiles, ListsRegularFilesOnly) {
#ifdef _WIN32
  GTEST_SKIP() << "FIFOs and names hidden by a leading dot are POSIX's, and a link needs a "
                  "privilege; LeavesOutHiddenFilesButNotSystemFiles is Windows' case";
#else
  TempDir dir;
  for (const char* name : {"Part01", "Part02", "Part03", ".hidden"}) WriteFile(dir / name, name);
  std::filesystem::create_directory(dir / "sub");
  WriteFile(dir / "sub/Part04", "in a sub-folder");
  std::filesystem::create_symlink(dir / "Part01", dir / "link");
  std::filesystem::create_symlink(dir / "sub", dir / "folderLink");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  PieceList list{{"stale"}, 0};
  ListFolderFiles(dir.Path(), list);
  EXPECT_EQ(Sorted(list.Names), (std::vector<std::string>{"Part01", "Part02", "Part03", "link"}));
  EXPECT_EQ(list.Selected, -1);

  PieceList withSeparator;
  ListFolderFiles(dir.Path() + "/", withSeparator);
  EXPECT_EQ(withSeparator.Names, list.Names);
#endif
}

#ifdef _WIN32
TEST(ListFolderFiles, LeavesOutHiddenFilesButNotSystemFiles) {
  TempDir dir;
  const struct {
    const char* name;
    DWORD attributes;
  } files[] = {{"Part01", FILE_ATTRIBUTE_NORMAL},
               {"Part02", FILE_ATTRIBUTE_SYSTEM},
               {"Part03", FILE_ATTRIBUTE_READONLY},
               {"hidden", FILE_ATTRIBUTE_HIDDEN},
               {"both", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}};
  for (const auto& file : files) {
    WriteFile(dir / file.name, file.name);
    ASSERT_TRUE(::SetFileAttributesW(test_support::FileSystemPath(dir / file.name).c_str(),
                                     file.attributes));
  }
  std::filesystem::create_directory(dir / "sub");

  for (const std::string& folder : {dir.Path(), dir.Path() + "\\", dir.Path() + "/"}) {
    PieceList list;
    ListFolderFiles(folder, list);
    EXPECT_EQ(Sorted(list.Names), (std::vector<std::string>{"Part01", "Part02", "Part03"}))
        << folder;
  }
  for (const auto& file : files) {
    ::SetFileAttributesW(test_support::FileSystemPath(dir / file.name).c_str(),
                         FILE_ATTRIBUTE_NORMAL);
  }
}

TEST(ListFolderFiles, AnEmptyFolderTextNeverListsTheDrivesRoot) {
  // It becomes "\", the root of the current drive, which the original platform never listed.
  ASSERT_FALSE(ListDirectory("\\").empty());
  for (const std::string& folder : {std::string(), std::string("\\"), std::string("/")}) {
    PieceList list{{"stale"}, 0};
    ListFolderFiles(folder, list);
    EXPECT_TRUE(list.Names.empty()) << folder;
    EXPECT_EQ(list.Folder.size(), 1u) << folder;
  }
}
#endif

TEST(ListFolderFiles, AFolderThatIsNotThereEmptiesTheList) {
  TempDir dir;
  WriteFile(dir / "file", "not a folder");
  for (const std::string& folder : {dir / "missing", dir / "file", std::string()}) {
    PieceList list{{"stale"}, 0};
    ListFolderFiles(folder, list);
    EXPECT_TRUE(list.Names.empty()) << folder;
    EXPECT_EQ(list.Selected, -1) << folder;
  }
}

TEST(ListFolderFiles, TheBareSeparatorNeverListsTheRoot) {
  const auto root = ListDirectory("/");
  if (std::none_of(root.begin(), root.end(), [](const DirectoryEntry& entry) {
        return entry.Kind == EntryKind::kFile && !entry.Hidden;
      })) {
    GTEST_SKIP() << "the root holds no file that would be listed";
  }
  PieceList list;
  ListFolderFiles("/", list);
  EXPECT_TRUE(list.Names.empty());
}

using Names = std::vector<std::string>;

TEST(ListFolderInOrder, PutsTheListingInTheOrderAskedFor) {
  TempDir dir;
  // Upper-cased code points put "_" after the letters; the collation, case ignored, before.
  for (const char* name : {"a", "_b", "C"}) WriteFile(dir / name, name);
  const struct {
    ListOrder order;
    Names names;
  } cases[] = {{ListOrder::kListed, {"a", "C", "_b"}},
               {ListOrder::kAscending, {"_b", "a", "C"}},
               {ListOrder::kDescending, {"C", "a", "_b"}}};
  for (const auto& c : cases) {
    PieceList list{{"stale"}, 0};
    ListFolderInOrder(dir.Path(), c.order, list);
    EXPECT_EQ(list.Names, c.names) << static_cast<int>(c.order);
    EXPECT_EQ(list.Selected, -1);
  }
}

struct OrderCase {
  const char* label;
  void (*operation)(PieceList&);
  PieceList before;
  PieceList after;
};

void PrintTo(const OrderCase& order, std::ostream* out) { *out << order.label; }

class OrderOperation : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderOperation, ReordersAndSelects) {
  PieceList list = GetParam().before;
  GetParam().operation(list);
  EXPECT_EQ(list.Names, GetParam().after.Names);
  EXPECT_EQ(list.Selected, GetParam().after.Selected);
}

const Names kAbc = {"a", "b", "c"};

INSTANTIATE_TEST_SUITE_P(
    PieceList, OrderOperation,
    ::testing::Values(
        OrderCase{"UpEmpty", MoveUp, {{}, -1}, {{}, -1}},
        OrderCase{"UpNoSelection", MoveUp, {kAbc, -1}, {kAbc, -1}},
        OrderCase{"UpFirst", MoveUp, {kAbc, 0}, {kAbc, 0}},
        OrderCase{"UpMiddle", MoveUp, {kAbc, 1}, {{"b", "a", "c"}, 0}},
        OrderCase{"UpLast", MoveUp, {kAbc, 2}, {{"a", "c", "b"}, 1}},
        OrderCase{"DownEmpty", MoveDown, {{}, -1}, {{}, -1}},
        OrderCase{"DownNoSelection", MoveDown, {kAbc, -1}, {kAbc, -1}},
        OrderCase{"DownFirst", MoveDown, {kAbc, 0}, {{"b", "a", "c"}, 1}},
        OrderCase{"DownMiddle", MoveDown, {kAbc, 1}, {{"a", "c", "b"}, 2}},
        OrderCase{"DownLast", MoveDown, {kAbc, 2}, {kAbc, 2}},
        OrderCase{"DeleteEmpty", DeleteSelected, {{}, -1}, {{}, -1}},
        OrderCase{"DeleteNoSelection", DeleteSelected, {kAbc, -1}, {kAbc, -1}},
        OrderCase{"DeleteFirst", DeleteSelected, {kAbc, 0}, {{"b", "c"}, 0}},
        OrderCase{"DeleteMiddle", DeleteSelected, {kAbc, 1}, {{"a", "c"}, 1}},
        OrderCase{"DeleteLast", DeleteSelected, {kAbc, 2}, {{"a", "b"}, -1}},
        OrderCase{"DeleteOnly", DeleteSelected, {{"a"}, 0}, {{}, -1}},
        OrderCase{"ClearEmpty", Clear, {{}, -1}, {{}, -1}},
        OrderCase{"Clear", Clear, {kAbc, 1}, {{}, -1}},
        OrderCase{"AscendingEmpty", SortAscending, {{}, -1}, {{}, -1}},
        OrderCase{"AscendingLosesSelection", SortAscending, {{"c", "a", "b"}, 1}, {kAbc, -1}},
        OrderCase{"AscendingIgnoresCase",
                  SortAscending,
                  {{"part02", "Part01"}, -1},
                  {{"Part01", "part02"}, -1}},
        OrderCase{"AscendingMixedCase",
                  SortAscending,
                  {{"PART10", "part03", "Part01", "pArt02"}, 0},
                  {{"Part01", "pArt02", "part03", "PART10"}, -1}},
        OrderCase{"DescendingEmpty", SortDescending, {{}, -1}, {{}, -1}},
        OrderCase{"Descending",
                  SortDescending,
                  {{"Part01", "Part03", "Part02"}, 0},
                  {{"Part03", "Part02", "Part01"}, -1}},
        OrderCase{"DescendingIgnoresCase",
                  SortDescending,
                  {{"Part01", "part02"}, -1},
                  {{"part02", "Part01"}, -1}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace parvenel
