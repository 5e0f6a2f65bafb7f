#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QVBoxLayout;
class QHBoxLayout;
class QPushButton;

namespace morvick {

// The colours every settings page paints with, light or dark after the
// window's own palette.
struct SettingsPalette {
    QColor canvas, sidebar, card, cardBorder, divider, action, actionBorder;
    static SettingsPalette forDark(bool dark);
    static SettingsPalette of(const QWidget* widget);
};
QColor settingsBrandColor();
// The icon theme's symbol `name`, or its one-colour form where the theme has
// only that.
QIcon settingsSymbolIcon(const QString& name);
// That symbol `side` wide and high: its one-colour form all in `colour`, or
// where the theme has only a picture in colours, that picture; null where
// the theme has neither.
QPixmap settingsTintedSymbol(const QString& name, const QColor& colour, int side, double devicePixelRatio);
QColor settingsBrandInk();

// A scrolling column of cards and notes, at most 700 wide, centred.
class SettingsPage : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);
    void add(QWidget* block);
    // Puts the block just above `below` (a block of the page), else last.
    void insertAbove(QWidget* below, QWidget* block);

private:
    QVBoxLayout* m_column = nullptr;
};

// A rounded card of rows with an optional header line (and second line).
class SettingsGroup : public QFrame {
    Q_OBJECT
public:
    explicit SettingsGroup(QWidget* parent = nullptr);
    void setHeader(const QString& title, const QString& detail = {});
    QString headerText() const;
    // `indent` moves the row right, under the titles of rows with a symbol.
    QWidget* add(QWidget* row, int indent = 0);
    QWidget* addDivider();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_header = nullptr;
    QLabel* m_headerDetail = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

// A hairline between the rows of a card.
class SettingsDivider : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The small tinted square before a row's title.
class SettingsSymbolTile : public QWidget {
    Q_OBJECT
public:
    // `symbol` is an icon-theme name; the tile stays plain when the theme has none.
    explicit SettingsSymbolTile(const QString& symbol, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

// Title, optional detail and optional symbol on the left, a control on the right.
// The texts dim while the row is disabled; the control draws its own disabled look.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    SettingsRow(const QString& title, const QString& detail = {}, const QString& symbol = {},
                QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setDetail(const QString& detail);
    void setAccessory(QWidget* accessory);
    QString title() const;
    QString detail() const;
    bool hasSymbol() const { return m_hasSymbol; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showEnabled();

    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    QWidget* m_tile = nullptr;
    QHBoxLayout* m_layout = nullptr;
    bool m_hasSymbol = false;
};

class SettingsToggleRow : public SettingsRow {
    Q_OBJECT
public:
    SettingsToggleRow(const QString& title, const QString& detail = {}, const QString& symbol = {},
                      QWidget* parent = nullptr);
    QCheckBox* toggle() const { return m_toggle; }
    // Shows the value without reporting it back.
    void showValue(bool on);

signals:
    void toggled(bool on);

private:
    QCheckBox* m_toggle = nullptr;
};

class SettingsPickerRow : public SettingsRow {
    Q_OBJECT
public:
    SettingsPickerRow(const QString& title, const QString& detail = {}, const QString& symbol = {},
                      QWidget* parent = nullptr);
    QComboBox* picker() const { return m_picker; }
    void addOption(const QString& label, const QVariant& value);
    // Selects the option holding `value` without reporting it back.
    void showValue(const QVariant& value);

signals:
    void picked(const QVariant& value);

private:
    QComboBox* m_picker = nullptr;
};

// A row with a value pill, and a slider line below it between two marks.
class SettingsSliderRow : public QWidget {
    Q_OBJECT
public:
    // Without `step` the slider moves in hundredths, as good as continuous.
    SettingsSliderRow(const QString& title, const QString& detail, const QString& symbol, double low, double high,
                      std::optional<double> step, QWidget* parent = nullptr);
    SettingsRow* row() const { return m_row; }
    QSlider* slider() const { return m_slider; }
    QLabel* valuePill() const { return m_pill; }
    double amount() const;
    // Shows the amount and its text without reporting it back.
    void showValue(double amount, const QString& valueText);
    // The symbols at the slider's low and high ends (icon-theme names), each
    // at its own size, in the secondary look.
    void setMarks(const QString& lowSymbol, int lowSize, const QString& highSymbol, int highSize);
    QLabel* lowMark() const { return m_lowMark; }
    QLabel* highMark() const { return m_highMark; }

signals:
    void amountChanged(double amount);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showEnabled();

    SettingsRow* m_row = nullptr;
    QLabel* m_pill = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_lowMark = nullptr;
    QLabel* m_highMark = nullptr;
    double m_low;
    double m_unit;
};

// A line of small secondary text with an icon.
class SettingsNote : public QWidget {
    Q_OBJECT
public:
    SettingsNote(const QString& text, const QString& symbol, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* m_text = nullptr;
};

// A filled button for the one action a row asks for.
void makeProminent(QPushButton* button);
// A button whose action destroys something: red text.
void makeDestructive(QPushButton* button);
// The look of every button inside `root`: a capsule on the neutral action
// fill (the brand colour when prominent), a faint layer while hovered or
// pressed, faded when disabled; a border round each while the desktop asks
// for increased contrast. Buttons made later inside `root` take it too.
QString settingsActionStyleSheet(const QWidget* root, bool increasedContrast = false);
// Draws the widget's text in the secondary colour.
void setSecondary(QWidget* widget, double alpha = 0.6);
// The mark of a permission given ("Allowed"), in the brand colour.
QWidget* makeGrantedLabel(const QString& title);
// `font` made smaller, down to `minimumScale` of its size, until `text`
// fits in `width` on one line; at the smallest when it never fits (the
// caller cuts the rest).
QFont settingsFittedFont(const QFont& font, const QString& text, int width, double minimumScale);

// A ring in the brand colour around the button that has the keyboard (not
// one just clicked), drawn
// 1 to 3 outside its capsule (a style sheet cannot draw outside a widget).
// One ring serves every button inside `root`, however late it was made.
class SettingsFocusRing final : public QObject {
    Q_OBJECT
public:
    explicit SettingsFocusRing(QWidget* root);
    // The button ringed now, and the ring drawn beside it (none while no
    // button inside `root` has the keyboard).
    QWidget* ringed() const { return m_target; }
    QWidget* ring() const { return m_ring; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QWidget* m_root;
    QPointer<QWidget> m_target;
    // Lives beside the button, so it is gone with the button's page.
    QPointer<QWidget> m_ring;
};

} // namespace morvick
