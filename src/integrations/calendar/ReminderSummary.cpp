/*
 * Decides how a reminder reads and where it stands in the list. The due line and the overdue test
 * take `now` and the calendar as arguments, so equal input gives equal results under one locale.
 * The date format is derived from the locale's long format by cutting it into fields and literals
 * and keeping the stretch from day to month. Sorting puts dated reminders before undated ones and
 * falls back on a title order that does not depend on the locale.
 */
#include "integrations/calendar/ReminderSummary.h"

#include "integrations/calendar/CalendarFormatting.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace morvick {

bool titleOrderBefore(const QString& a, const QString& b)
{
    // Normalising makes an "é" typed as one character equal to one built from a letter and an
    // accent. Comparing as UCS-4 then orders by code point, where UTF-16 units would put surrogate
    // pairs before U+FF01.
    const QString left = a.normalized(QString::NormalizationForm_C);
    const QString right = b.normalized(QString::NormalizationForm_C);
    return left.toUcs4() < right.toUcs4();
}

QString ReminderSummary::dueText(const QDateTime& now, const CalendarSystem& calendar) const
{
    if (!due)
        return listName;
    const QDateTime when = calendar.inZone(*due);
    if (calendar.sameDay(*due, now))
        return dueIsDay ? QCoreApplication::translate("ReminderDue", "Today", "Reminder due")
                        : calendarTimeOfDay(when.time());
    const QDateTime tomorrow = calendar.addDays(now, 1);
    // If no valid tomorrow comes back, the line falls through to the plain date.
    if (tomorrow.isValid() && calendar.sameDay(*due, tomorrow))
        return QCoreApplication::translate("ReminderDue", "Tomorrow", "Reminder due");
    return QLocale().toString(when.date(), dayAndMonthFormat(QLocale()));
}

bool ReminderSummary::isOverdue(const QDateTime& now, const CalendarSystem& calendar) const
{
    if (!due)
        return false;
    // A due value without a time is the start of its day, so comparing it with `now` would make a
    // reminder for today overdue all day long.
    return dueIsDay ? *due < calendar.startOfDay(now) : *due < now;
}

QString ReminderSummary::dayAndMonthFormat(const QLocale& locale)
{
    // The long format names the month in words, with the separators the
    // locale writes around it: keep its day, its month and what stands
    // between them, plus a suffix glued to the last of them (日, 일).
    struct Piece {
        QString text;
        QChar field; // 0 for a literal
    };
    QList<Piece> pieces;
    const QString format = locale.dateFormat(QLocale::LongFormat);
    // Cuts the format into runs: "MMMM d, yyyy" becomes MMMM, a space, d, a comma with a space,
    // and yyyy.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'')) {
            // A quoted literal keeps its quotes, so the pieces can be joined into a valid format
            // again. Without a closing quote it runs to the end.
            end = format.indexOf(QLatin1Char('\''), i + 1);
            end = end < 0 ? format.size() : end + 1;
        } else if (c.isLetter() && c.unicode() < 128) {
            while (end < format.size() && format[end] == c)
                ++end;
            pieces.append({format.mid(i, end - i), c});
            i = end;
            continue;
        } else {
            while (end < format.size() && format[end] != QLatin1Char('\'') && !(format[end].isLetter() && format[end].unicode() < 128))
                ++end;
        }
        // Neighbouring literals merge, so quoted text and the spaces around it form one piece, and
        // the suffix step has a single piece to look at.
        if (!pieces.isEmpty() && pieces.back().field.isNull())
            pieces.back().text += format.mid(i, end - i);
        else
            pieces.append({format.mid(i, end - i), QChar()});
        i = end;
    }
    qsizetype day = -1;
    qsizetype month = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Three or four d's stand for a weekday name, so they are passed over; the first match
        // wins for day and month alike.
        if (pieces[i].field == QLatin1Char('d') && pieces[i].text.size() <= 2 && day < 0)
            day = i;
        else if (pieces[i].field == QLatin1Char('M') && month < 0)
            month = i;
    }
    if (day < 0 || month < 0)
        return QStringLiteral("d MMM");
    const qsizetype first = std::min(day, month);
    const qsizetype last = std::max(day, month);
    QString result;
    for (qsizetype i = first; i <= last; ++i) {
        if (i == day)
            result += QLatin1Char('d');
        else if (i == month)
            result += pieces[i].text.size() >= 3 ? QStringLiteral("MMM") : pieces[i].text; // numeric where the locale writes it so
        else
            result += pieces[i].text;
    }
    // For "yyyy年M月d日" the piece after the day is "日", which gives "M月d日". For "d MMMM yyyy" it is
    // a space, which ends the suffix at once.
    if (last + 1 < pieces.size() && pieces[last + 1].field.isNull()) {
        // A suffix glued to the last field, not the start of what was cut.
        QString suffix;
        bool quoted = false;
        for (const QChar c : pieces[last + 1].text) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            else if (c.isSpace() || c == QLatin1Char(',') || c == QChar(0x060C))
                break;
            suffix += c;
        }
        // A break inside quoted text leaves the quote open; closing it keeps the format valid.
        if (quoted)
            suffix += QLatin1Char('\'');
        result += suffix;
    }
    return result;
}

bool ReminderSummary::sortsBefore(const ReminderSummary& a, const ReminderSummary& b)
{
    if (a.due && !b.due)
        return true;
    if (!a.due && b.due)
        return false;
    if (a.due && b.due) {
        if (*a.due != *b.due)
            return *a.due < *b.due;
        return titleOrderBefore(a.title, b.title);
    }
    // A reminder without a creation time comes first among the undated; two such compare equal,
    // and titles play no part here.
    const QDateTime past = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 2);
    return a.created.value_or(past) < b.created.value_or(past);
}

void ReminderSummary::sort(QList<ReminderSummary>& reminders)
{
    std::stable_sort(reminders.begin(), reminders.end(), &ReminderSummary::sortsBefore);
}

} // namespace morvick
