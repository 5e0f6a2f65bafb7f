#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QScrollArea>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVariantAnimation;

namespace morvick {

// The kit every card is built from, so that all cards look alike: the card
// fill is the text colour at 4.5 %, corners are rounded, text is the system
// font at 10 to 13 points, and a selection is the dock's accent with black
// text. The controls keep no model: they show what they are given and report
// what the user does. Outside text is always plain text. Main thread.

// A system symbol by name, tinted, for the card kit.
QImage dockCardSymbol(const QString& name, int pixelSide, const QColor& color);
// The same as a picture `points` wide for a label or button of `widget`,
// drawn for its screen's pixel density.
QPixmap dockCardSymbolPixmap(const QString& name, double points, const QColor& color, const QWidget* widget);
// The system font at a fixed size in points (logical pixels), for the card kit.
QFont dockCardFont(double points, QFont::Weight weight = QFont::Normal);

// One tab of the tab row.
class DockCardTabButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit DockCardTabButton(const QString& title, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Checked says selected; only the row changes it.
    void nextCheckState() override { }

private:
    bool m_selected = false;
};

// A segmented row of tabs; reports a pick of another tab only.
class DockCardTabs final : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        QVariant value;
        QString title;
    };
    DockCardTabs(
        const QList<Tab>& tabs, const QVariant& selection, const QString& label, QWidget* parent = nullptr);

    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& value);
    QList<DockCardTabButton*> buttons() const { return m_buttons; }

signals:
    // The user picked a tab whose value differs from the selection.
    void selected(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Tab> m_tabs;
    QList<DockCardTabButton*> m_buttons;
    QVariant m_selection;
};

// The search field: a magnifier, the text and, while there is text, a clear button.
class DockCardSearchField final : public QWidget {
    Q_OBJECT
public:
    explicit DockCardSearchField(const QString& prompt, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_edit;
    QToolButton* m_clear;
};

// Rows on one card fill, stacked without spacing.
class DockCardGroup final : public QWidget {
    Q_OBJECT
public:
    explicit DockCardGroup(QWidget* parent = nullptr);
    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The line between rows, starting where the rows' titles start.
class DockCardRowDivider final : public QWidget {
    Q_OBJECT
public:
    static constexpr int leadingInset = 36;
    explicit DockCardRowDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { leadingInset + 1, 1 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A row with an icon, a title, an optional detail (verbatim) and a control.
class DockCardFormRow final : public QWidget {
    Q_OBJECT
public:
    DockCardFormRow(const QString& symbol, const QString& title, const std::optional<QString>& detail,
        QWidget* control, QWidget* parent = nullptr);
};

// A row holding a text field: one line, or 1 to 4 lines that grow.
class DockCardFieldRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumLines = 4;
    DockCardFieldRow(
        const QString& symbol, const QString& placeholder, bool multiline, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    bool isMultiline() const { return m_multiline != nullptr; }
    // Lines the multi-line field shows now: 1 to 4.
    int visibleLines() const;
    QWidget* editor() const;

signals:
    void textChanged(const QString& text);

private:
    void fitLines();

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multiline = nullptr;
};

// A small round button with a symbol; its title is its tooltip and name.
class DockCardStepButton final : public QAbstractButton {
    Q_OBJECT
public:
    DockCardStepButton(const QString& symbol, const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 28, 28 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_symbol;
};

// A background that brightens under the pointer.
class DockCardHoverRow final : public QWidget {
    Q_OBJECT
public:
    DockCardHoverRow(double radius, QWidget* content, QWidget* parent = nullptr);
    bool isHovering() const { return m_hovering; }
    // The pointer's report; writes only when it changes.
    void setHovering(bool hovering);
    int hoverWrites() const { return m_hoverWrites; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double m_radius;
    bool m_hovering = false;
    int m_hoverWrites = 0;
    double m_opacity;
    QVariantAnimation* m_animation;
};

// A vertical scroll view as tall as its content, up to a limit.
class ContentSizedScrollView final : public QScrollArea {
    Q_OBJECT
public:
    ContentSizedScrollView(double maximumHeight, QWidget* content, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The content is taller than the limit.
    bool scrolls() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double m_maximumHeight;
};

} // namespace morvick
