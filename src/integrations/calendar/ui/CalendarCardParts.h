#pragma once

#include "integrations/calendar/CalendarEventDraft.h"
#include "integrations/calendar/CalendarRecords.h"
#include "integrations/calendar/ReminderSummary.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QCheckBox;
class QVBoxLayout;
class QHBoxLayout;
class QGraphicsOpacityEffect;

namespace morvick {

class DockCardDateTimeControl;
class DockCardMonthPicker;
class DockCardFieldRow;
class RemindersService;
struct EventMenuItem;

using JoinAction = std::function<bool(const MeetingLink&)>;

// The capsule that joins an online meeting, in three looks; after a click it
// shows for a moment whether the meeting opened.
class CalendarJoinButton final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style { widget, row, hero };
    static constexpr int successFeedbackMs = 1500;
    static constexpr int failureFeedbackMs = 3000;

    static constexpr int feedbackFadeMs = 150;

    CalendarJoinButton(const MeetingLink& link, Style style, JoinAction join, QWidget* parent = nullptr);
    std::optional<bool> outcome() const { return m_outcome; }
    // How far the look of the last outcome has faded in (0…1; 1 at rest).
    double feedbackProgress() const { return m_feedbackProgress; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void joinNow();
    void setOutcome(std::optional<bool> outcome);
    void paintLook(QPainter& painter, std::optional<bool> outcome) const;
    QString title() const;
    QFont labelFont() const;

    MeetingLink m_link;
    Style m_style;
    JoinAction m_join;
    std::optional<bool> m_outcome;
    std::optional<bool> m_previousOutcome;
    double m_feedbackProgress = 1;
    QVariantAnimation m_feedback;
};

// Whether the card `widget` sits in may move: the dock's animations switch
// is on and the system does not ask for reduced motion. Outside a card, yes.
bool calendarCardMotionAllowed(const QWidget* widget);
// Whether the system asks for reduced motion where `widget` is shown.
bool calendarReducesMotion(const QWidget* widget);
// Plays `widget` in: it fades from `from` (nothing by default) to full,
// easing out, then drops the effect. A widget that already carries an
// effect (a dimmed row) is left alone.
void calendarFadeIn(QWidget* widget, int milliseconds, double from = 0);
// Shows or hides `widget`; with `animate` it fades in or out over
// `milliseconds`, keeping its place while it fades out and hiding once gone.
void calendarFadeVisible(QWidget* widget, bool visible, bool animate, int milliseconds);
// `text` broken at word boundaries (anywhere in a word too long for a line)
// into at most two lines `width` wide, the second elided when text is left.
QStringList calendarTwoLines(const QString& text, const QFont& font, double width);

// A symbol that cross-fades into the next one it is given (the old one
// fading out as the new one fades in), or changes at once when asked to.
// `changed` runs at every step of a fade, for the owner to show it.
class CalendarSymbolFade final {
public:
    static constexpr int fadeMs = 200;

    CalendarSymbolFade(const QString& symbol, std::function<void()> changed);
    CalendarSymbolFade(const CalendarSymbolFade&) = delete;
    CalendarSymbolFade& operator=(const CalendarSymbolFade&) = delete;
    void setSymbol(const QString& symbol, bool animate);
    const QString& symbol() const { return m_symbol; }
    // How far the last change has come (0…1; 1 at rest).
    double progress() const { return m_progress; }
    // What shows now, `pixels` square: each symbol in its colour at its share.
    QImage image(int pixels, const std::function<QColor(const QString&)>& colourOf) const;

private:
    QString m_symbol;
    QString m_from;
    double m_progress = 1;
    QVariantAnimation m_animation;
};

// The event editor's title row: a rounded field whose leading edge carries
// the calendar's colour as a short rounded bar.
class CalendarTitleRow final : public QWidget {
public:
    static constexpr QSizeF barSize{4, 22};
    static constexpr double padding = 12;
    explicit CalendarTitleRow(QWidget* parent = nullptr);
    void setBarColour(const QColor& colour);
    QColor barColour() const { return m_bar; }
    QRectF barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_bar;
};

// Where the event editor shows a month picker: the picker slides down from
// the top edge as it fades in, and leaves the same way back.
class CalendarPickerReveal final : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPickerReveal(QWidget* parent = nullptr);
    // Shows `content` (taking it), sliding it in when `animate`.
    void open(QWidget* content, bool animate, int milliseconds);
    // Lets the content go (it is deleted once out of sight).
    void close(bool animate, int milliseconds);
    QWidget* content() const { return m_content; }
    // How far the content has come in: 0 out of sight, 1 in place.
    double progress() const { return m_progress; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setProgress(double progress);
    void slideTo(double end, int milliseconds);
    void place();
    void settle();

    QWidget* m_content = nullptr;
    double m_progress = 0;
    bool m_open = false;
    QVariantAnimation m_slide;
};

// The inline panel that asks before an event is deleted; for a repeating
// event it asks which occurrences.
class CalendarDeleteConfirmation final : public QWidget {
    Q_OBJECT
public:
    CalendarDeleteConfirmation(const QString& title, bool recurring, bool working, QWidget* parent = nullptr);
    QString heading() const;
    QString message() const;
    QList<QPushButton*> buttons() const { return m_buttons; }

signals:
    void keep();
    void remove(bool futureEvents);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_heading;
    QLabel* m_message;
    QList<QPushButton*> m_buttons;
};

// The form that creates an event or changes one occurrence. It edits a draft
// the caller owns and reports cancel, save and delete back.
class CalendarEventEditor final : public QWidget {
    Q_OBJECT
public:
    // The confirmation and the error box fade in over this long.
    static constexpr int editorAnimationMs = 220;
    // The pickers, the order warning, the error box and the confirmation move
    // only while this allows (a card's animations switch and reduced motion).
    void setMotionAllowed(std::function<bool()> allowed) { m_motionAllowed = std::move(allowed); }

    CalendarEventEditor(const CalendarEventDraft& draft, const QList<CalendarSource>& calendars, bool editing,
        bool recurring, bool canDelete, QWidget* parent = nullptr);

    const CalendarEventDraft& draft() const { return m_draft; }
    void setSaving(bool saving);
    void setError(const std::optional<QString>& error);
    bool confirmingDelete() const { return m_confirmation != nullptr; }
    // Which month picker is open: 0 none, 1 start, 2 end.
    int picking() const { return m_picking; }
    void togglePicker(int field);
    void pickDay(const QDate& day);
    void setStart(const QDateTime& start);
    void setEnd(const QDateTime& end);
    void setAllDay(bool allDay);
    void chooseCalendar(const QString& id);
    QLineEdit* titleField() const { return m_title; }
    QPushButton* saveButton() const { return m_save; }
    QToolButton* calendarMenuButton() const { return m_calendarMenu; }
    QAbstractButton* backButton() const { return m_back; }
    QWidget* orderWarning() const { return m_orderWarning; }
    CalendarTitleRow* titleRow() const { return m_titleBar; }
    // The month picker's place under the start (1) or the end (2).
    CalendarPickerReveal* pickerBox(int field) const { return field == 1 ? m_startPickerBox : m_endPickerBox; }
    QString durationText() const;
    bool showsOrderWarning() const;
    void askToDelete();

signals:
    void draftChanged(const CalendarEventDraft& draft);
    void cancelled();
    void saveRequested();
    void deleteRequested(bool futureEvents);

private:
    void refresh();
    void changed();
    void rebuildBottom();
    bool animates() const;

    CalendarEventDraft m_draft;
    std::function<bool()> m_motionAllowed;
    QList<CalendarSource> m_calendars;
    bool m_editing;
    bool m_recurring;
    bool m_canDelete;
    bool m_saving = false;
    int m_picking = 0;
    QAbstractButton* m_back;
    QLineEdit* m_title;
    CalendarTitleRow* m_titleBar;
    QToolButton* m_calendarMenu;
    QCheckBox* m_allDay;
    DockCardDateTimeControl* m_startControl;
    DockCardDateTimeControl* m_endControl;
    DockCardMonthPicker* m_startPicker = nullptr;
    DockCardMonthPicker* m_endPicker = nullptr;
    CalendarPickerReveal* m_startPickerBox;
    CalendarPickerReveal* m_endPickerBox;
    QLabel* m_duration;
    QWidget* m_orderWarning;
    DockCardFieldRow* m_location;
    DockCardFieldRow* m_link;
    DockCardFieldRow* m_notes;
    QWidget* m_errorBox;
    QLabel* m_error;
    QWidget* m_bottom;
    QVBoxLayout* m_bottomLayout;
    QPushButton* m_save = nullptr;
    CalendarDeleteConfirmation* m_confirmation = nullptr;
};

// One event of the card's day list.
class CalendarEventRow final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> edit;
        std::function<void()> askToDelete;
        std::function<void()> keep;
        std::function<void(bool)> remove;
        std::function<void(const QUrl&)> openLink;
        JoinAction join;
    };
    CalendarEventRow(const CalendarEventSummary& event, bool confirmingDelete, bool deleting, const QDateTime& now,
        Actions actions, QWidget* parent = nullptr);
    // Shows the card's new state of the same event in place (a confirmation
    // that opens fades in when `animate`); false when the event itself
    // changed, and a new row has to take this one's place.
    // The row's actions stay: they act on the same event.
    bool updateInPlace(
        const CalendarEventSummary& event, bool confirmingDelete, bool deleting, const QDateTime& now, bool animate);
    const CalendarEventSummary& event() const { return m_event; }
    bool confirming() const { return m_confirming; }
    bool deleting() const { return m_deleting; }
    bool hovering() const { return m_hovering; }
    // How far the hover look has come in: 0 without the pointer, 1 with it.
    double hoverAmount() const { return m_hoverAmount; }
    const QVariantAnimation& hoverFade() const { return m_hoverFade; }
    static constexpr int hoverFadeMilliseconds = 120;
    // The items of the row's context menu, in order, with whether each is enabled.
    QList<std::pair<QString, bool>> menuItems() const;
    void triggerMenuItem(int index);
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovering(bool hovering);
    void showHoverAmount(double amount);
    void showConfirmation(bool animate);
    void showDeleting();
    QList<EventMenuItem> menu() const;

    CalendarEventSummary m_event;
    bool m_confirming;
    bool m_deleting;
    QDateTime m_now;
    Actions m_actions;
    QVBoxLayout* m_column = nullptr;
    CalendarDeleteConfirmation* m_confirmation = nullptr;
    bool m_hovering = false;
    double m_hoverAmount = 0;
    QVariantAnimation m_hoverFade;
    QWidget* m_buttons = nullptr;
    QGraphicsOpacityEffect* m_buttonsOpacity = nullptr;
};

// One event of today's agenda or of tomorrow's list: its colour bar, title
// and times, tinted while it runs and dimmed once it is over. A click or the
// menu opens it in the editor; there is no delete here (the editor has one).
class CalendarAgendaEventRow final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> edit;
        std::function<void(const QUrl&)> openLink;
        JoinAction join; // none in tomorrow's list: no join button, no join item
    };
    CalendarAgendaEventRow(const CalendarEventSummary& event, const QDateTime& now, Actions actions,
        QWidget* parent = nullptr);
    // Shows the same event at a new time in place; false when the event or
    // what the row is built from changed, and a new row has to take its place.
    bool updateInPlace(const CalendarEventSummary& event, const QDateTime& now, bool joins);
    const CalendarEventSummary& event() const { return m_event; }
    bool hovering() const { return m_hovering; }
    bool inProgress() const;
    bool ended() const { return !(m_event.end > m_now); }
    // The background's colour and opacity as drawn now.
    QColor background() const;
    QList<std::pair<QString, bool>> menuItems() const;
    void triggerMenuItem(int index);
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovering(bool hovering);
    void showEnded();
    bool showsJoin(const QDateTime& now) const;
    QList<EventMenuItem> menu() const;

    CalendarEventSummary m_event;
    QDateTime m_now;
    Actions m_actions;
    bool m_hovering = false;
};

// The event's colour as a rounded bar beside its text.
class CalendarColorBar final : public QWidget {
    Q_OBJECT
public:
    CalendarColorBar(const QColor& colour, int width, int minimumHeight, QWidget* parent);
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

// A column of rows kept by key across updates. A row whose key stays is
// updated in place, so what it holds of its own (the pointer's look, a join
// button's feedback) lives on; rows that come fade in and rows that go fade
// out, or come and go at once when no fade is asked for. Main thread.
class CalendarKeyedColumn final : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString key;
        std::function<QWidget*(QWidget* parent)> make;
        // Shows the entry's new state in the kept widget; false when it
        // cannot, and a new widget takes its place at once. None: kept as is.
        std::function<bool(QWidget*)> update = {};
        // Whether it fades when it comes or goes.
        bool fades = true;
    };
    explicit CalendarKeyedColumn(int spacing, QWidget* parent = nullptr);
    // `fadeMs` 0: every change shows at once.
    void setEntries(const QList<Entry>& entries, int fadeMs);
    QWidget* widget(const QString& key) const { return m_widgets.value(key); }
    QStringList keys() const { return m_keys; }
    // Rows still fading out (no longer among the keys).
    int leavingCount() const { return int(m_leaving.size()); }
    // Whether `widget` is a row on its way out.
    static bool isLeaving(const QWidget* widget);

private:
    void fadeOut(QWidget* widget, int fadeMs);

    QVBoxLayout* m_layout;
    QStringList m_keys;
    QHash<QString, QWidget*> m_widgets;
    QList<QWidget*> m_leaving;
};

// A rounded fill of the primary colour at a low opacity behind its content:
// the cards' faint backgrounds.
class CalendarRoundedFill final : public QWidget {
    Q_OBJECT
public:
    CalendarRoundedFill(double opacity, double radius, QWidget* parent = nullptr);
    double fillOpacity() const { return m_opacity; }
    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_opacity;
    double m_radius;
};

// A text button on a capsule of the primary colour at 6 %.
class CalendarCapsuleButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double capsuleHeight = 28, padding = 10, fillOpacity = 0.06;
    CalendarCapsuleButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A symbol of the card kit as a label `side` points square; the label keeps
// the symbol's name in its "symbol" property.
QLabel* calendarSymbolLabel(const QString& symbol, int side, const QColor& colour, QWidget* parent);

// A small indeterminate progress indicator for work that runs.
QWidget* makeCalendarProgressIndicator(QWidget* parent);

// One open reminder with its completion toggle.
class ReminderRow final : public QAbstractButton {
    Q_OBJECT
public:
    ReminderRow(const ReminderSummary& item, bool done, const QDateTime& now, QWidget* parent = nullptr);
    // The reminder's new state, shown in place.
    void setState(const ReminderSummary& item, bool done, const QDateTime& now);
    const ReminderSummary& item() const { return m_item; }
    bool isDone() const { return m_done; }
    const CalendarSymbolFade& symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The title as drawn in a row `width` wide: up to two lines, the last elided.
    QStringList titleLines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ReminderSummary m_item;
    bool m_done;
    QDateTime m_now;
    bool m_hovered = false;
    CalendarSymbolFade m_symbol;
};

// A plain-text label of the card kit: event text is never read as markup.
QLabel* calendarCardLabel(const QString& text, double points, QFont::Weight weight, const QColor& colour, QWidget* parent);
// An upper-case section header with an optional count.
QWidget* makeCalendarSectionTitle(const QString& title, const QColor& color, std::optional<int> count, QWidget* parent);
// A reminder row on a faint background that completes through the service.
QWidget* makeCalendarReminderRow(const ReminderSummary& item, RemindersService& reminders, const QDateTime& now,
    QWidget* parent);
// Shows the reminder's new state in a row made by makeCalendarReminderRow.
bool updateCalendarReminderRow(QWidget* row, const ReminderSummary& item, RemindersService& reminders,
    const QDateTime& now);
// A prompt with a button that asks for reminders access.
QWidget* makeCalendarRemindersAccess(RemindersService& reminders, const QString& text, QWidget* parent);
// An orange warning box with selectable text.
QWidget* makeCalendarErrorBox(const QString& message, QWidget* parent);

} // namespace morvick
