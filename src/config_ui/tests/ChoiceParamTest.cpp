// The choice list: sorted entries linked to the items by item data, and the binding of a
// captured button to the chosen item.

#include "config_ui/ChoiceParamImp.h"
#include "config_ui/tests/ConfigFixture.h"
#include "resources/ConfigDialogIds.h"

namespace {

// Fixture whose three cameras have empty button numbers and stand in the document as B, A, C, so
// sorting the entries puts them in a different order from the node list.
class ChoiceParamTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.LoadUtf8("<joystick><camera_switch_list in_tree='1' node_type='3'>" +
                          Camera(1, "B", "") + Camera(2, "A", "") + Camera(3, "C", "") +
                          "</camera_switch_list></joystick>");
        // The query selects each camera whose jbutton_number text is empty, which is all three
        // here, in document order: B is items[0], A is items[1] and C is items[2].
        items = document.SelectNodes("//camera_switch_list/camera[jbutton_number='']");
    }
    CXmlDocument document;
    CXmlNodeList items;
    CInMemoryListView list;
};

TEST_F(ChoiceParamTest, SortedEntriesCarryDocumentIndexAndFirstIsSelected) {
    // The second argument is the capture callback; this test never calls ChooseButton, so the
    // callback never runs.
    CChoiceParamImp choice(items, [] { return -1; });
    choice.FillList(list);
    ASSERT_EQ(list.Count(), 3);
    // Entries sort by their text, and each text starts with a space, as camera labels do. The item
    // data is the entry's index in items, so " A", second in the document, carries 1.
    const std::pair<const char*, int> expected[] = {{" A", 1}, {" B", 0}, {" C", 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Text(i), expected[i].first);
        EXPECT_EQ(list.GetItemData(i), expected[i].second);
    }
    // After filling, the first sorted entry is the selected one.
    EXPECT_EQ(list.GetCurSel(), 0);
}

TEST_F(ChoiceParamTest, ChoosingWritesTheCapturedNumberIntoTheChosenItem) {
    CChoiceParamImp choice(items, [] { return 0; });
    choice.FillList(list);
    // A capture of 0 is a real button number, not a cancellation, so ChooseButton reports 1. The
    // item data of the selected entry, 1, picks items[1] as the node that receives "0".
    EXPECT_EQ(choice.ChooseButton(), 1); // " A" is selected: the second item
    EXPECT_EQ(choice.GetChosenNode(), items[1]);
    EXPECT_EQ(items[1].SelectSingleNode("jbutton_number").Text(), "0");
    // Only the chosen node is written; its neighbours keep their empty numbers.
    EXPECT_EQ(items[0].SelectSingleNode("jbutton_number").Text(), "");

    // A second chooser fills a new list, and its capture callback returns 12.
    CChoiceParamImp again(items, [] { return 12; });
    CInMemoryListView second;
    again.FillList(second);
    second.SetCurSel(2); // " C"
    // The third sorted entry carries item data 2, so the number goes into items[2].
    EXPECT_EQ(again.ChooseButton(), 1);
    EXPECT_EQ(items[2].SelectSingleNode("jbutton_number").Text(), "12");
}

TEST_F(ChoiceParamTest, NothingChosenLeavesTheDocument) {
    // Comparing the serialized text before and after the two blocks shows that neither case writes
    // anything.
    std::string before = document.SerializeUtf8();
    {
        // A capture of -1 counts as cancelled: ChooseButton returns 0 and no node is kept as
        // chosen.
        CChoiceParamImp cancelled(items, [] { return -1; });
        cancelled.FillList(list);
        EXPECT_EQ(cancelled.ChooseButton(), 0);
        EXPECT_FALSE(cancelled.GetChosenNode());
    }
    {
        int captures = 0;
        // The counter shows that the capture callback is never run when no entry is selected.
        CChoiceParamImp noSelection(items, [&captures] { return ++captures; });
        CInMemoryListView empty;
        noSelection.FillList(empty);
        empty.SetCurSel(-1);
        EXPECT_EQ(noSelection.ChooseButton(), 0);
        EXPECT_EQ(captures, 0);
        EXPECT_FALSE(noSelection.GetChosenNode());
    }
    EXPECT_EQ(document.SerializeUtf8(), before);
}

TEST(ChoiceTextIdsTest, CaptionAndLabelByKind) {
    // Kinds 3, 5 and 7 each map to their own caption and label ids, which are checked as given.
    EXPECT_EQ(ChoiceTextIdsForKind(3).caption, 104);
    EXPECT_EQ(ChoiceTextIdsForKind(3).label, 101);
    EXPECT_EQ(ChoiceTextIdsForKind(5).caption, 103);
    EXPECT_EQ(ChoiceTextIdsForKind(5).label, 102);
    EXPECT_EQ(ChoiceTextIdsForKind(7).caption, 106);
    EXPECT_EQ(ChoiceTextIdsForKind(7).label, 105);
    // For kinds outside those three, including negative ones and those in between, the sum of
    // caption and label is checked to be zero.
    for (int other : {-1, 0, 1, 4, 8})
        EXPECT_EQ(ChoiceTextIdsForKind(other).caption + ChoiceTextIdsForKind(other).label, 0);
}

} // namespace
