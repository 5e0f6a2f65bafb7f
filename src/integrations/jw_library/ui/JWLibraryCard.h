#pragma once

#include "model/DockApplication.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QVariantAnimation;

namespace morvick {

class DockCardDateChip;
class DockCardMonthPicker;
class DockCardStepButton;
class DockCardTabs;
class DockEditingFocus;
class DockInteractionState;
class DockStore;
class JWLibraryService;
class JWMusicVideoSection;

// The JW Library card: the day's text of any day with its read mark, the
// Bible verse by verse, and links to the week's meetings and the library.
// It keeps only view state; everything else is the service's.
class JWLibraryCard final : public QWidget {
    Q_OBJECT
public:
    enum Section { dailyText = 0, bible = 1, musicVideos = 2 };

    JWLibraryCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
        QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    void setSection(int section);
    int section() const { return m_section; }
    int book() const { return m_book; }
    int chapter() const { return m_chapter; }
    int verse() const { return m_verse; }
    void setBook(int book);
    void setChapter(int chapter);
    void setVerse(int verse);
    void stepVerse(int step);
    // What the daily-text tab shows now.
    enum class DayPanel { content, loading, unavailable };
    DayPanel dayPanel() const;
    QString scriptureText() const;
    QString verseText() const;
    QString messageText() const;
    JWMusicVideoSection* musicVideoSection() const { return m_videoSection; }
    // The card's link buttons, by object name.
    void press(const QString& buttonName);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void refreshDay();
    // The month picker opens and closes with its motion where motion is allowed.
    void showPicker(bool shown);
    bool animatesPicker() const;
    void refreshBible();
    void openLink(const QUrl& url, bool inBrowser);
    void chapterArrived();

    DockApplication m_application;
    DockStore& m_store;
    JWLibraryService& m_service;
    QDate m_date;
    bool m_pickingDay = false;
    int m_section = dailyText;
    int m_book = 1;
    int m_chapter = 1;
    int m_verse = 1;

    DockCardTabs* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    // Daily text.
    QLabel* m_weekday = nullptr;
    DockCardDateChip* m_chip = nullptr;
    DockCardMonthPicker* m_picker = nullptr;
    QVariantAnimation* m_pickerMotion = nullptr;
    bool m_pickerShown = false;
    QPushButton* m_today = nullptr;
    QStackedWidget* m_dayPanels = nullptr;
    QLabel* m_scripture = nullptr;
    QLabel* m_commentary = nullptr;
    QLabel* m_dayMessage = nullptr;
    QPushButton* m_readMark = nullptr;
    QWidget* m_actionRow = nullptr;
    // Bible.
    QComboBox* m_bookPicker = nullptr;
    QComboBox* m_chapterPicker = nullptr;
    QComboBox* m_versePicker = nullptr;
    QStackedWidget* m_versePanels = nullptr;
    QLabel* m_reference = nullptr;
    QLabel* m_verseText = nullptr;
    QLabel* m_bibleMessage = nullptr;
    DockCardStepButton* m_previousVerse = nullptr;
    DockCardStepButton* m_nextVerse = nullptr;
    std::optional<std::pair<qint64, qint64>> m_shownChapter;
    // Music videos.
    JWMusicVideoSection* m_videoSection = nullptr;
    DockEditingFocus* m_searchFocus = nullptr;
};

} // namespace morvick
