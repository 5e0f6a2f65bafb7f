#include "settings/ui/SettingsKit.h"
#include "SettingsIconTheme.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>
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

// A light ground of its own, told apart from the buttons' fills, under the
// buttons' look.
void kitOnGreenGround(QWidget& window)
{
    QPalette ground = window.palette();
    ground.setColor(QPalette::Window, QColor(200, 230, 200));
    window.setPalette(ground);
    window.setStyleSheet(settingsActionStyleSheet(&window));
}

// Buttons inside a kit's window draw the action look whatever made them,
// and so do buttons made after the window.
TEST(SettingsKit, ButtonsDrawACapsuleOfTheirKind)
{
    QWidget window;
    kitOnGreenGround(window);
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

// Under increased contrast every capsule has a border: the neutral border
// colour, or ink at 0.4 on a prominent one; without it none shows.
TEST(SettingsKit, IncreasedContrastBordersTheButtons)
{
    for (const bool contrast : {false, true}) {
        SCOPED_TRACE(contrast ? "increased contrast" : "standard contrast");
        QWidget window;
        window.setStyleSheet(settingsActionStyleSheet(&window, contrast));
        auto* layout = new QVBoxLayout(&window);
        auto* plain = new QPushButton(QStringLiteral("Open…"));
        auto* prominent = new QPushButton(QStringLiteral("Allow"));
        makeProminent(prominent);
        layout->addWidget(plain);
        layout->addWidget(prominent);
        window.resize(240, 120);
        window.show();
        QApplication::processEvents();
        const SettingsPalette colours = SettingsPalette::of(&window);
        const struct {
            QPushButton* button;
            QColor fill, border;
        } cases[] = {
            {plain, colours.action, colours.actionBorder},
            {prominent, settingsBrandColor(), kitOver(settingsBrandColor(), settingsBrandInk(), 0.4)},
        };
        const QImage shown = window.grab().toImage();
        for (const auto& entry : cases) {
            const QRect at = entry.button->geometry();
            const QRgb edge = shown.pixel(at.center().x(), at.top() + 1);
            EXPECT_TRUE(kitColourNear(edge, contrast ? entry.border : entry.fill))
                << entry.button->text().toStdString() << ": " << std::hex << edge;
            EXPECT_TRUE(kitColourNear(shown.pixel(at.center().x(), at.top() + 4), entry.fill))
                << entry.button->text().toStdString();
        }
    }
}

// The value pill keeps one width for values of as many digits, whichever
// digits they are, and still reads as its text.
TEST(SettingsKit, TheValuePillsDigitsTakeOneWidth)
{
    SettingsSliderRow row(QStringLiteral("Size"), QString(), QString(), 0, 100, 1.0);
    const struct {
        const char* narrow;
        const char* wide;
    } cases[] = {{"11 pt", "88 pt"}, {"1.11×", "0.00×"}, {"11 %", "48 %"}};
    for (const auto& entry : cases) {
        row.showValue(10, QString::fromUtf8(entry.narrow));
        const int narrowWidth = row.valuePill()->sizeHint().width();
        row.showValue(90, QString::fromUtf8(entry.wide));
        EXPECT_EQ(row.valuePill()->sizeHint().width(), narrowWidth) << entry.narrow;
        EXPECT_EQ(row.valuePill()->text(), QString::fromUtf8(entry.wide));
        EXPECT_GE(row.valuePill()->sizeHint().width(),
                  row.valuePill()->fontMetrics().horizontalAdvance(QString::fromUtf8(entry.wide)));
    }
}

// A name that is a little too long shrinks until it fits, never below the
// smallest scale; one far too long stays at the smallest (and is cut).
TEST(SettingsKit, AFittedFontShrinksOnlyAsFarAsItsScale)
{
    QFont full = QApplication::font();
    full.setPointSizeF(13);
    const QString name = QStringLiteral("Notifications and Calendar");
    const int fullWidth = QFontMetrics(full).horizontalAdvance(name);
    QFont nine = full;
    nine.setPointSizeF(13 * 0.9);
    const int ninetyWidth = QFontMetrics(nine).horizontalAdvance(name);
    ASSERT_LT(ninetyWidth, fullWidth) << "the font does not scale here";

    const struct {
        int width;
        double lowest, highest;
    } cases[] = {
        {fullWidth + 20, 13, 13},
        {fullWidth, 13, 13},
        {ninetyWidth, 13 * 0.85, 12.5},
        {fullWidth / 3, 13 * 0.85, 13 * 0.85},
        {0, 13 * 0.85, 13 * 0.85},
    };
    for (const auto& entry : cases) {
        const QFont fitted = settingsFittedFont(full, name, entry.width, 0.85);
        EXPECT_GE(fitted.pointSizeF(), entry.lowest - 0.001) << entry.width;
        EXPECT_LE(fitted.pointSizeF(), entry.highest + 0.001) << entry.width;
        if (entry.lowest > 13 * 0.85)
            EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(name), entry.width) << entry.width;
        EXPECT_EQ(fitted.weight(), full.weight());
    }
}

bool kitIsBrand(QRgb shown)
{
    return kitColourNear(shown, settingsBrandColor());
}

// The ring follows the keyboard from button to button, lies outside the
// button's capsule, and goes with the focus or with the button's page.
TEST(SettingsKit, TheFocusRingCirclesTheFocusedButtonFromOutside)
{
    QWidget window;
    kitOnGreenGround(window);
    auto* ring = new SettingsFocusRing(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    auto* first = new QPushButton(QStringLiteral("Open…"));
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 8, 8, 8);
    auto* second = new QPushButton(QStringLiteral("Allow"));
    makeProminent(second);
    pageLayout->addWidget(second);
    auto* field = new QLabel(QStringLiteral("text"));
    layout->addWidget(first);
    layout->addWidget(page);
    layout->addWidget(field);
    window.resize(240, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    for (QPushButton* button : {first, second}) {
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(ring->ringed(), button);
        ASSERT_TRUE(ring->ring() && ring->ring()->isVisible());
        const QRect at = button->geometry();
        EXPECT_EQ(ring->ring()->geometry(), at.adjusted(-3, -3, 3, 3));
        const QImage shown = button->parentWidget()->grab().toImage();
        const int y = at.center().y();
        // Between 1 and 3 outside the button's left edge, and not inside it.
        EXPECT_TRUE(kitIsBrand(shown.pixel(at.left() - 2, y))) << std::hex << shown.pixel(at.left() - 2, y);
        EXPECT_FALSE(kitIsBrand(shown.pixel(at.left() - 5, y)));
        if (button == first)
            EXPECT_FALSE(kitIsBrand(shown.pixel(at.left() + 2, y)));
    }

    // A click gives the button the focus, not the keyboard's ring; the
    // keyboard moving on brings it back.
    QTest::mouseClick(first, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_FALSE(ring->ring() && ring->ring()->isVisible());
    QTest::keyClick(first, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(ring->ringed(), second);
    EXPECT_TRUE(ring->ring() && ring->ring()->isVisible());

    // Another button's page goes while the ring is beside it.
    delete page;
    QApplication::processEvents();
    EXPECT_EQ(ring->ringed(), nullptr);
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(ring->ring());
    EXPECT_EQ(ring->ring()->parentWidget(), &window);
    EXPECT_TRUE(ring->ring()->isVisible());

    first->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(ring->ring()->isVisible());
}

} // namespace
} // namespace morvick
