#pragma once

class QStackedWidget;

namespace morvick {

// Shows one page of a card's stack, sized by that page alone: a stack is
// otherwise as tall as its tallest page, and a card as tall as its stack.
void showDockCardPage(QStackedWidget* stack, int index);

} // namespace morvick
