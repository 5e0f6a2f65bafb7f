#include "settings/ui/SettingsKit.h"
#include "SettingsIconTheme.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace morvick {
namespace {

// Near enough to count as the same colour after blending and rounding.
bool kitColourNear(QRgb shown, const QColor& expected)
{
    return std::abs(qRed(shown) - expected.red()) <= 3 && std::abs(qGreen(shown) - expected.green()) <= 3
        && std::abs(qBlue(shown) - expected.blue()) <= 3;
}

QColor kitOver(const QColor& under, QColor over, double alpha)
{
    return QColor::fromRgbF(float(under.redF() * (1 - alpha) + over.redF() * alpha),
                            float(under.greenF() * (1 - alpha) + over.greenF() * alpha),
                            float(under.blueF() * (1 - alpha) + over.blueF() * alpha));
}

// Buttons inside a kit's window draw the action look whatever made them,
// and so do buttons made after the window.
TEST(SettingsKit, ButtonsDrawACapsuleOfTheirKind)
{
    QWidget window;
    // A light ground of its own, told apart from the buttons' fills.
    QPalette ground = window.palette();
    ground.setColor(QPalette::Window, QColor(200, 230, 200));
    window.setPalette(ground);
    window.setStyleSheet(settingsActionStyleSheet(&window));
    auto* layout = new QVBoxLayout(&window);
    const SettingsPalette colours = SettingsPalette::of(&window);
    auto* plain = new QPushButton(QStringLiteral("Open…"));
    auto* prominent = new QPushButton(QStringLiteral("Allow"));
    makeProminent(prominent);
    auto* destructive = new QPushButton(QStringLiteral("Remove"));
    makeDestructive(destructive);
    auto* disabled = new QPushButton(QStringLiteral("Keep"));
    disabled->setEnabled(false);
    for (QPushButton* button : {plain, prominent, destructive, disabled})
        layout->addWidget(button);
    window.resize(240, 200);
    window.show();
    auto* later = new QPushButton(QStringLiteral("Later"));
    layout->addWidget(later);
    later->show();
    QApplication::processEvents();

    const struct {
        QPushButton* button;
        QColor fill;
    } cases[] = {
        {plain, colours.action},
        {prominent, settingsBrandColor()},
        {destructive, colours.action},
        {disabled, kitOver(QColor(200, 230, 200), colours.action, 0.42)},
        {later, colours.action},
    };
    const QImage shown = window.grab().toImage();
    for (const auto& entry : cases) {
        const QRect at = entry.button->geometry();
        const QRgb fill = shown.pixel(at.left() + 6, at.center().y());
        EXPECT_TRUE(kitColourNear(fill, entry.fill))
            << entry.button->text().toStdString() << ": " << std::hex << fill;
        // A capsule: its corners show what lies behind.
        EXPECT_TRUE(kitColourNear(shown.pixel(at.topLeft() + QPoint(1, 1)), QColor(200, 230, 200)))
            << entry.button->text().toStdString();
        EXPECT_GE(entry.button->height(), 26);
    }
    EXPECT_EQ(destructive->palette().color(QPalette::ButtonText), QColor(0xd7, 0x3a, 0x2f));
}

TEST(SettingsKit, ASliderShowsItsEndMarksBesideIt)
{
    SettingsSliderRow row(QStringLiteral("Size"), {}, QStringLiteral("zoom-in"), 32, 96, 2.0);
    row.resize(400, 80);
    row.show();
    EXPECT_FALSE(row.lowMark()->isVisible()) << "no marks until the page gives them";
    // A theme that holds the symbol only in its one-colour form.
    const test::InstalledIconTheme gnome(QStringLiteral("Adwaita"));
    if (QIcon::fromTheme(QStringLiteral("zoom-in-symbolic")).isNull())
        GTEST_SKIP() << "no Adwaita icon theme";
    row.setMarks(QStringLiteral("zoom-in"), 12, QStringLiteral("zoom-in"), 20);
    QApplication::processEvents();
    ASSERT_TRUE(row.lowMark()->isVisible() && row.highMark()->isVisible());
    EXPECT_EQ(row.lowMark()->size(), QSize(12, 12));
    EXPECT_EQ(row.highMark()->size(), QSize(20, 20));
    const QRect slider = row.slider()->geometry();
    EXPECT_LT(row.lowMark()->geometry().right(), slider.left());
    EXPECT_GT(row.highMark()->geometry().left(), slider.right());
    // Under the title, past the row's symbol tile.
    EXPECT_GE(row.lowMark()->geometry().left(), 40);
}

// "Allowed" after a check mark in the brand colour; a drawn mark where the
// theme has no such symbol.
TEST(SettingsKit, TheGrantedLabelShowsABrandCheckMarkBeforeItsWord)
{
    for (const char* theme : {"Adwaita", "no-such-theme"}) {
        SCOPED_TRACE(theme);
        const test::InstalledIconTheme installed(QString::fromLatin1(theme));
        const std::unique_ptr<QWidget> granted(makeGrantedLabel(QStringLiteral("Allowed")));
        ASSERT_TRUE(granted->layout() && granted->layout()->count() == 2);
        auto* mark = qobject_cast<QLabel*>(granted->layout()->itemAt(0)->widget());
        auto* word = qobject_cast<QLabel*>(granted->layout()->itemAt(1)->widget());
        ASSERT_TRUE(mark && word);
        EXPECT_EQ(word->text(), QStringLiteral("Allowed"));
        EXPECT_EQ(granted->accessibleName(), QStringLiteral("Allowed"));
        if (mark->pixmap().isNull()) {
            EXPECT_EQ(mark->text(), QStringLiteral("✓"));
            continue;
        }
        const QImage picture = mark->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255) {
                    ++opaque;
                    EXPECT_TRUE(kitColourNear(picture.pixel(x, y), settingsBrandColor()));
                }
        EXPECT_GT(opaque, 0);
    }
}

} // namespace
} // namespace morvick
