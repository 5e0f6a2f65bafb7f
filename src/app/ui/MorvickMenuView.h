#pragma once

#include "app/MorvickMenuBarController.h"
#include "foundation/FrameClock.h"

#include <QAbstractButton>
#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QHBoxLayout;
class QKeySequence;
class QShortcut;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace morvick {

class Appearance;
class DesktopActivityGate;
class DockStore;
class Images;
class Screens;
struct ScreenInfo;
enum class DockPosition;

// One choice of a popover section: a symbol or swatch over a caption, gold
// while selected (or on). A choice tile is one of a set, of which assistive
// technology hears the chosen one as selected; a switch tile is a toggle it
// hears as checked, "On" or "Off".
class MenuTile final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { choice, toggle };
    MenuTile(Kind kind, int height, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }
    void setPicture(const QImage& picture) { m_picture = picture; update(); }
    const QImage& picture() const { return m_picture; }
    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    QSize sizeHint() const override;
    // The caption as drawn: whole, or elided when the tile is too narrow.
    QString shownCaption() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    QFont captionFont() const;

    Kind m_kind;
    QImage m_picture;
    bool m_selected = false;
    int m_height;
};

// A command of the popover: symbol, title and a hint (or a chevron) at the right.
class MenuCommandRow final : public QAbstractButton {
    Q_OBJECT
public:
    MenuCommandRow(QImage symbol, QImage chevron, QWidget* parent = nullptr);
    void setHint(const QString& hint) { m_hint = hint; update(); }
    QSize sizeHint() const override { return {0, 40}; }
    const QImage& symbol() const { return m_symbol; }
    // The title as drawn: whole, or elided when the row is too narrow for it.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont hintFont() const;
    // Where the title may go: from after the symbol to before the hint or chevron.
    QRectF titleRect() const;

    QImage m_symbol;
    QImage m_chevron;
    QString m_hint;
};

// The popover's Quit: its title and, secondary, the shortcut beside it.
class MenuQuitButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit MenuQuitButton(QWidget* parent = nullptr);
    void setHint(const QString& hint);
    const QString& hint() const { return m_hint; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QString m_hint;
};

// The menu-bar popover: the product, the dock's position, style and behaviour
// at a glance, and the commands an accessory program cannot put in a menu bar
// of its own: Settings, Check for Updates, Quit.
class MorvickMenuView final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        DockStore& store;
        Screens& screens;
        Appearance& appearance;
        Images& images;
        const DesktopActivityGate& gate;
        // Drives the Behavior section's motion; a timer clock when empty.
        FrameClockFactory frameClocks = {};
    };

    MorvickMenuView(Dependencies dependencies, MenuCommands commands, QWidget* parent = nullptr);
    ~MorvickMenuView() override;

    // The display the Position section works on; none: all displays.
    const std::optional<QString>& chosenDisplay() const { return m_display; }
    void chooseDisplay(const std::optional<QString>& key);
    // The display whose edge the section changes: none when it acts on every
    // display (nothing chosen, the chosen one gone, or a single screen).
    std::optional<QString> scopedDisplay() const;
    DockPosition effectivePosition() const;
    void setPosition(DockPosition position);
    // Shown while the chosen display is not connected.
    QString scopeNote() const;

    // Closes the popover, then runs the command; nothing while the desktop is inactive.
    void runMenuCommand(const std::function<void()>& command);
    // The size the content needs: the popover's width, and as tall as the
    // sections now shown.
    QSize fittingSize() const;

    MenuTile* positionTile(DockPosition position) const;
    MenuTile* styleTile(int index) const { return m_styleTiles.value(index); }
    MenuTile* magnificationTile() const { return m_magnificationTile; }
    MenuTile* noticesTile() const { return m_noticesTile; }
    QSlider* magnificationSlider() const { return m_slider; }
    QWidget* magnificationRow() const { return m_amountRow; }
    QToolButton* displayMenuButton() const { return m_displayButton; }
    MenuCommandRow* settingsRow() const { return m_settingsRow; }
    MenuCommandRow* updatesRow() const { return m_updatesRow; }
    MenuQuitButton* quitButton() const { return m_quit; }
    QAbstractButton* closeButton() const { return m_close; }
    QLabel* versionLabel() const { return m_version; }
    QWidget* header() const { return m_header; }
    // Escape, Ctrl+, and Ctrl+Q, active while the popover is the window in front.
    const QList<QShortcut*>& shortcuts() const { return m_shortcuts; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildPositionSection();
    QWidget* buildStyleSection();
    QWidget* buildBehaviorSection();
    QWidget* buildCommands();
    QWidget* buildFooter();
    QLabel* sectionHeader(QWidget* parent);
    // Text in the secondary colour.
    static void makeSecondary(QWidget* widget);
    QImage symbol(const QString& name, int points, bool onGold) const;
    QImage swatch(int style, bool dark) const;

    void retranslate();
    void refresh();
    void rebuildDisplayMenu();
    // Tells the popover the size the content needs; `afresh` first makes
    // every child measure itself again.
    void reportFittingSize(bool afresh = true);
    // Shows or hides the magnification amount row: at once, or with the
    // section's spring and a fade while the popover is on screen.
    void showAmountRow(bool shown, bool animated);
    void stepAmountRow(double timestamp);
    // Shows as much of the row as m_amountReveal says.
    void applyAmountReveal();
    void settleAmountRow();
    void addShortcut(const QKeySequence& keys, const std::function<void()>& action);
    QList<ScreenInfo> screenChoices() const;

    Dependencies m_deps;
    MenuCommands m_commands;
    std::optional<QString> m_display;
    QString m_displayName;

    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QAbstractButton* m_close = nullptr;
    QLabel* m_positionHeader = nullptr;
    QToolButton* m_displayButton = nullptr;
    QLabel* m_scopeNote = nullptr;
    QList<MenuTile*> m_positionTiles;
    QLabel* m_styleHeader = nullptr;
    QList<MenuTile*> m_styleTiles;
    QLabel* m_behaviorHeader = nullptr;
    MenuTile* m_magnificationTile = nullptr;
    MenuTile* m_noticesTile = nullptr;
    QWidget* m_amountRow = nullptr;
    QSlider* m_slider = nullptr;
    QGraphicsOpacityEffect* m_amountFade = nullptr;
    std::unique_ptr<FrameClock> m_amountClock;
    std::optional<bool> m_amountShown;
    // How much of the row shows (0…1, past 1 while the spring overshoots),
    // where its motion started from and when.
    double m_amountReveal = 1;
    double m_amountFrom = 1;
    std::optional<double> m_amountStart;
    MenuCommandRow* m_settingsRow = nullptr;
    MenuCommandRow* m_updatesRow = nullptr;
    QLabel* m_version = nullptr;
    MenuQuitButton* m_quit = nullptr;
    QSize m_reportedSize;
    QList<QShortcut*> m_shortcuts;
};

} // namespace morvick
