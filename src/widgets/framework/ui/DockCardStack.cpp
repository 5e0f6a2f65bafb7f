/*
 * Lets one page decide a stack's size by setting the others to Ignored, which the stack's layout
 * counts as zero in its size hint, before making that page current.
 */
#include "widgets/framework/ui/DockCardStack.h"

#include <QStackedWidget>

namespace morvick {

void showDockCardPage(QStackedWidget* stack, int index)
{
    for (int page = 0; page < stack->count(); ++page) {
        QWidget* widget = stack->widget(page);
        const QSizePolicy::Policy policy = page == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        if (widget->sizePolicy().verticalPolicy() != policy) {
            widget->setSizePolicy(policy, policy);
            widget->updateGeometry();
        }
    }
    stack->setCurrentIndex(index);
}

} // namespace morvick
