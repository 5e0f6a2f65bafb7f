/*
 * Switches the shared desktop setting through its two values and checks that both the chosen text
 * and the modifiers taken as an Option gesture follow it.
 */
#include "foundation/DesktopWords.h"

#include <gtest/gtest.h>

using namespace morvick;

TEST(DesktopWords, TheDesktopShownChoosesItsTextsAndOptionGestures)
{
    const struct {
        DesktopWords words;
        const char* text;
        bool altClick;
        bool shiftClick;
    } table[] = {
        {DesktopWords::simulated, "Show in Finder", true, false},
        // Window managers keep Alt+click: Shift does the same here.
        {DesktopWords::thisDesktop, "Show in File Manager", true, true},
    };
    for (const auto& row : table) {
        setDesktopWords(row.words);
        EXPECT_STREQ(forDesktop("Show in Finder", "Show in File Manager"), row.text);
        EXPECT_EQ(isOptionGesture(Qt::AltModifier), row.altClick);
        EXPECT_EQ(isOptionGesture(Qt::ShiftModifier), row.shiftClick);
        EXPECT_FALSE(isOptionGesture(Qt::ControlModifier));
        EXPECT_FALSE(isOptionGesture(Qt::NoModifier));
    }
    // The setting outlives the test and the loop ends on thisDesktop, so it is set to simulated
    // for whatever runs next.
    setDesktopWords(DesktopWords::simulated);
}
