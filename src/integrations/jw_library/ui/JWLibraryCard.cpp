/*
 * Shows the daily text, a Bible verse reader and the music videos as three pages under one row of
 * tabs, with links that open the web pages or the app. The card holds the selection (section,
 * date, book, chapter, verse), while the service holds the loaded texts. User actions change the
 * selection, ask the service to load what it needs and call refresh(), which rewrites the day and
 * Bible widgets from both. When the service later reports a change, the same refresh() runs again,
 * so no widget has to remember what it showed before.
 */
#include "integrations/jw_library/ui/JWLibraryCard.h"

#include "dock/model/DockStore.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "integrations/jw_library/ui/JWCardPanel.h"
#include "integrations/jw_library/ui/JWMusicVideoSection.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardStack.h"
#include "widgets/framework/ui/DockCardDateControls.h"
#include "widgets/framework/ui/DockEditingFocus.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace morvick {

namespace {

// `name` becomes the object name by which press() finds the button, so renaming one also means
// changing the callers of press(). A prominent button keeps its raised frame; the others are flat.
QPushButton* linkButton(const QString& name, const QString& title, QWidget* parent, bool prominent = false)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setFont(dockCardFont(11, QFont::Medium));
    button->setFlat(!prominent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Plain text format keeps loaded passages and messages from being interpreted as markup if they
// contain angle brackets.
QLabel* wrappingLabel(QWidget* parent, double points, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(dockCardFont(points, weight));
    return label;
}

} // namespace

// The date and the Bible position are read through m_service, and members are initialised in the
// order of their declaration, so m_service must stay declared ahead of them. Nothing is loaded
// here: the daily text is requested when the card is shown, the other sections when they are
// selected.
JWLibraryCard::JWLibraryCard(
    const DockApplication& application, DockStore& store, DockInteractionState* interaction, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_service(store.jwLibrary())
    , m_date(m_service.today())
    , m_book(m_service.lastBibleBook())
    , m_chapter(m_service.lastBibleChapter())
    , m_verse(m_service.lastBibleVerse())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_tabs = new DockCardTabs({{dailyText, tr("Daily text")}, {bible, tr("Bible")}, {musicVideos, tr("Music videos")}},
        m_section, tr("Reading"), this);
    layout->addWidget(m_tabs);
    connect(m_tabs, &DockCardTabs::selected, this, [this](const QVariant& value) { setSection(value.toInt()); });
    // The section number doubles as the page index in refresh(), so the pages must be added in the
    // order of the section values: daily text, Bible, music videos.
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    // --- Daily text ---
    auto* day = new QWidget(m_pages);
    auto* dayColumn = new QVBoxLayout(day);
    dayColumn->setContentsMargins(0, 0, 0, 0);
    dayColumn->setSpacing(12);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    m_weekday = new QLabel(day);
    m_weekday->setFont(dockCardFont(16, QFont::DemiBold));
    dateRow->addWidget(m_weekday);
    m_chip = new DockCardDateChip(m_date, false, day);
    dateRow->addWidget(m_chip);
    dateRow->addStretch(1);
    m_today = linkButton(QStringLiteral("today"), tr("Today"), day);
    // A capsule at 6 % of the text colour, 28 high.
    QColor capsule = palette().color(QPalette::WindowText);
    capsule.setAlphaF(0.06f);
    m_today->setFixedHeight(28);
    // The HexArgb form carries the alpha into the style sheet; the plain colour name would drop it
    // and paint an opaque capsule. The radius of 14 is half the fixed height, which makes the ends
    // round.
    m_today->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 14px; padding: 0 10px; }")
                               .arg(capsule.name(QColor::HexArgb)));
    dateRow->addWidget(m_today);
    auto* previous = new DockCardStepButton(QStringLiteral("chevron.left"), tr("Previous day"), day);
    previous->setObjectName(QStringLiteral("previousDay"));
    auto* next = new DockCardStepButton(QStringLiteral("chevron.right"), tr("Next day"), day);
    next->setObjectName(QStringLiteral("nextDay"));
    dateRow->addWidget(previous);
    dateRow->addWidget(next);
    dayColumn->addLayout(dateRow);
    m_picker = new DockCardMonthPicker(m_date, std::nullopt, day);
    m_picker->setVisible(false);
    // A spring of 0.22 s, damped to 0.85, settles about like this curve.
    m_pickerMotion = new QVariantAnimation(this);
    m_pickerMotion->setDuration(220);
    m_pickerMotion->setEasingCurve(QEasingCurve::OutCubic);
    dayColumn->addWidget(m_picker);
    connect(m_chip, &QAbstractButton::clicked, this, [this] {
        m_pickingDay = !m_pickingDay;
        refreshDay();
    });
    // The flag is cleared before setDate(), because the refresh in there is what folds the picker
    // away.
    connect(m_picker, &DockCardMonthPicker::picked, this, [this](const QDate& picked) {
        m_pickingDay = false;
        setDate(picked);
    });
    // Today is asked for at each click, so a card left open past midnight goes to the new day.
    connect(m_today, &QPushButton::clicked, this, [this] { setDate(m_service.today()); });
    connect(previous, &QAbstractButton::clicked, this, [this] { setDate(m_date.addDays(-1)); });
    connect(next, &QAbstractButton::clicked, this, [this] { setDate(m_date.addDays(1)); });

    // The pages are selected by the number of the DayPanel value, so they must be added in its
    // order: the text, the loading panel, then the message with its buttons.
    m_dayPanels = new QStackedWidget(day);
    auto* content = new JWCardPanel(14, m_dayPanels);
    m_scripture = wrappingLabel(content, 14, QFont::DemiBold);
    m_scripture->setObjectName(QStringLiteral("scripture"));
    content->column()->addWidget(m_scripture);
    m_commentary = wrappingLabel(content, 13);
    content->column()->addWidget(new ContentSizedScrollView(280, m_commentary, content));
    m_dayPanels->addWidget(content);
    m_dayPanels->addWidget(JWCardPanel::loading(tr("Loading daily text…"), m_dayPanels));
    auto* unavailable = new JWCardPanel(14, m_dayPanels);
    m_dayMessage = wrappingLabel(unavailable, 10);
    unavailable->column()->addLayout(JWCardPanel::notice(m_dayMessage, unavailable));
    auto* retryRow = new QHBoxLayout;
    auto* retry = linkButton(QStringLiteral("retryDay"), tr("Retry"), unavailable);
    // Forced, unlike the loads that follow a change of date: the user is asking again for a day
    // that is already selected.
    connect(retry, &QPushButton::clicked, this, [this] { m_service.load(m_date, true); });
    retryRow->addWidget(retry);
    retryRow->addStretch(1);
    auto* openOnline = linkButton(QStringLiteral("openOnlineUnavailable"), tr("Open online"), unavailable);
    auto* readIn = linkButton(QStringLiteral("readInAppUnavailable"), tr("Read in JW Library"), unavailable);
    retryRow->addWidget(openOnline);
    retryRow->addWidget(readIn);
    unavailable->column()->addLayout(retryRow);
    m_dayPanels->addWidget(unavailable);
    dayColumn->addWidget(m_dayPanels);

    m_actionRow = new QWidget(day);
    auto* actions = new QHBoxLayout(m_actionRow);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(12);
    m_readMark = linkButton(QStringLiteral("readMark"), QString(), m_actionRow);
    connect(m_readMark, &QPushButton::clicked, this, [this] { m_service.toggleRead(m_date); });
    actions->addWidget(m_readMark);
    actions->addStretch(1);
    auto* online = linkButton(QStringLiteral("openOnline"), tr("Open online"), m_actionRow);
    auto* inApp = linkButton(QStringLiteral("readInApp"), tr("Read in JW Library"), m_actionRow, true);
    actions->addWidget(online);
    actions->addWidget(inApp);
    dayColumn->addWidget(m_actionRow);
    // The two links exist twice, in the action row and in the message panel, because the action
    // row is hidden when there is no text. Both copies read m_date at the click, so they follow
    // the selected day.
    for (QPushButton* button : {online, openOnline})
        connect(button, &QPushButton::clicked, this, [this] {
            openLink(JWLibraryLinks::dailyTextPageURL(m_service.sites(), m_date), true);
        });
    for (QPushButton* button : {inApp, readIn})
        connect(button, &QPushButton::clicked, this, [this] {
            openLink(JWLibraryLinks::dailyTextURL(m_service.sites(), m_date), false);
        });
    m_pages->addWidget(day);

    // --- Bible ---
    auto* bibleTab = new QWidget(m_pages);
    auto* bibleColumn = new QVBoxLayout(bibleTab);
    bibleColumn->setContentsMargins(0, 0, 0, 0);
    bibleColumn->setSpacing(12);
    auto* rows = new DockCardGroup(bibleTab);
    m_bookPicker = new QComboBox(rows);
    m_bookPicker->setObjectName(QStringLiteral("book"));
    m_bookPicker->setAccessibleName(tr("Book"));
    // The book's id travels as item data, while refreshBible() selects by position as id - 1. The
    // list must therefore run in id order starting at 1.
    for (const JWLibraryLinks::Book& book : JWLibraryLinks::books())
        m_bookPicker->addItem(book.name, qint64(book.id));
    m_chapterPicker = new QComboBox(rows);
    m_chapterPicker->setObjectName(QStringLiteral("chapter"));
    m_chapterPicker->setAccessibleName(tr("Chapter"));
    m_versePicker = new QComboBox(rows);
    m_versePicker->setObjectName(QStringLiteral("verse"));
    m_versePicker->setAccessibleName(tr("Verse"));
    rows->addRow(new DockCardFormRow(QStringLiteral("book.closed"), tr("Book"), std::nullopt, m_bookPicker, rows));
    rows->addRow(new DockCardRowDivider(rows));
    rows->addRow(new DockCardFormRow(QStringLiteral("number"), tr("Chapter"), std::nullopt, m_chapterPicker, rows));
    rows->addRow(new DockCardRowDivider(rows));
    rows->addRow(new DockCardFormRow(QStringLiteral("text.quote"), tr("Verse"), std::nullopt, m_versePicker, rows));
    bibleColumn->addWidget(rows);
    // activated is emitted for a choice by the user and not for setCurrentIndex(). refreshBible()
    // can therefore refill and reselect the three pickers without coming back into these handlers.
    connect(m_bookPicker, &QComboBox::activated, this, [this](int index) {
        setBook(int(m_bookPicker->itemData(index).toLongLong()));
    });
    connect(m_chapterPicker, &QComboBox::activated, this, [this](int index) {
        setChapter(int(m_chapterPicker->itemData(index).toLongLong()));
    });
    connect(m_versePicker, &QComboBox::activated, this, [this](int index) {
        setVerse(int(m_versePicker->itemData(index).toLongLong()));
    });

    // refreshBible() selects these pages by number: 0 the verse, 1 loading, 2 the error, 3 an
    // empty page.
    m_versePanels = new QStackedWidget(bibleTab);
    auto* versePanel = new JWCardPanel(14, m_versePanels);
    m_reference = wrappingLabel(versePanel, 14, QFont::DemiBold);
    versePanel->column()->addWidget(m_reference);
    m_verseText = wrappingLabel(versePanel, 13);
    m_verseText->setObjectName(QStringLiteral("verseText"));
    versePanel->column()->addWidget(new ContentSizedScrollView(280, m_verseText, versePanel));
    m_versePanels->addWidget(versePanel);
    m_versePanels->addWidget(JWCardPanel::loading(tr("Loading passage…"), m_versePanels));
    auto* errorPanel = new JWCardPanel(14, m_versePanels);
    m_bibleMessage = wrappingLabel(errorPanel, 10);
    errorPanel->column()->addLayout(JWCardPanel::notice(m_bibleMessage, errorPanel));
    auto* retryBible = linkButton(QStringLiteral("retryChapter"), tr("Retry"), errorPanel);
    connect(retryBible, &QPushButton::clicked, this, [this] { m_service.bible().load(m_book, m_chapter, true); });
    errorPanel->column()->addWidget(retryBible, 0, Qt::AlignLeft);
    m_versePanels->addWidget(errorPanel);
    m_versePanels->addWidget(new QWidget(m_versePanels)); // nothing to show
    bibleColumn->addWidget(m_versePanels);

    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(6);
    m_previousVerse = new DockCardStepButton(QStringLiteral("chevron.left"), tr("Previous verse"), bibleTab);
    m_nextVerse = new DockCardStepButton(QStringLiteral("chevron.right"), tr("Next verse"), bibleTab);
    connect(m_previousVerse, &QAbstractButton::clicked, this, [this] { stepVerse(-1); });
    connect(m_nextVerse, &QAbstractButton::clicked, this, [this] { stepVerse(1); });
    navigation->addWidget(m_previousVerse);
    navigation->addWidget(m_nextVerse);
    navigation->addStretch(1);
    auto* verseInApp = linkButton(QStringLiteral("readVerseInApp"), tr("Read in JW Library"), bibleTab, true);
    // The position is saved even when no link can be formed for it; in that case nothing is
    // opened.
    connect(verseInApp, &QPushButton::clicked, this, [this] {
        m_service.saveBiblePosition(m_book, m_chapter, m_verse);
        if (const std::optional<QUrl> url = JWLibraryLinks::bibleURL(m_service.sites(), m_book, m_chapter, m_verse))
            openLink(*url, false);
    });
    navigation->addWidget(verseInApp);
    bibleColumn->addLayout(navigation);
    m_pages->addWidget(bibleTab);

    // --- Music videos ---
    m_videoSection = new JWMusicVideoSection(m_service.musicVideos(), store.preferences().animationsEnabled, m_pages);
    m_pages->addWidget(m_videoSection);
    // The dock keeps the keyboard while the user types a search.
    m_searchFocus = new DockEditingFocus(m_videoSection->searchField(), interaction);

    // --- Footer ---
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    layout->addWidget(divider);
    auto* footer = new QHBoxLayout;
    footer->setSpacing(14);
    auto* meetings = linkButton(QStringLiteral("meetings"), tr("Meetings"), this);
    auto* library = linkButton(QStringLiteral("library"), tr("Library"), this);
    const QColor accent = DockCardEnvironment::of(this).accent;
    meetings->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("person.2"), 13, accent, this)));
    library->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("books.vertical"), 13, accent, this)));
    connect(meetings, &QPushButton::clicked, this, [this] {
        openLink(JWLibraryLinks::meetingsPageURL(m_service.sites(), m_service.today()), true);
    });
    connect(library, &QPushButton::clicked, this,
        [this] { openLink(JWLibraryLinks::libraryHomeURL(m_service.sites()), true); });
    footer->addWidget(meetings);
    footer->addStretch(1);
    footer->addWidget(library);
    layout->addLayout(footer);

    QPointer<JWLibraryCard> self(this);
    connect(&m_service, &Observable::changed, this, [self] {
        if (self)
            self->refresh();
    });
    // chapterArrived() has to run before refresh(): it may move the selection to a verse the new
    // chapter has, and the pickers and the text are then filled from that corrected selection.
    connect(&m_service.bible(), &Observable::changed, this, [self] {
        if (self) {
            self->chapterArrived();
            self->refresh();
        }
    });
    // The first fill needs every widget above to exist, so it stays at the end of the constructor.
    refresh();
}

// The request is repeated each time the card appears, without force, for whichever day is selected
// at that moment.
void JWLibraryCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_service.load(m_date, false);
}

void JWLibraryCard::hideEvent(QHideEvent* event)
{
    // Editing is ended explicitly, so the dock does not go on holding the keyboard for a search
    // field that is no longer on screen.
    m_searchFocus->setEditing(false);
    QWidget::hideEvent(event);
}

// An invalid date leaves the selection as it is. Choosing the day already shown loads nothing but
// still refreshes, since the click may have come from the picker, which then has to close.
void JWLibraryCard::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    const bool changed = date != m_date;
    m_date = date;
    if (changed)
        m_service.load(m_date, false);
    refresh();
}

// The Bible chapter and the video catalogue are requested on entering their sections. The daily
// text needs no request here, because showEvent() and setDate() already make it.
void JWLibraryCard::setSection(int section)
{
    if (section == m_section)
        return;
    m_section = section;
    if (m_section == bible)
        m_service.bible().load(m_book, m_chapter, false);
    if (m_section == musicVideos)
        m_service.musicVideos().loadCatalogue(false);
    refresh();
}

// A new book starts at 1:1, since the old chapter and verse may not exist in it. The position is
// not saved yet; chapterArrived() does that once the chapter is there. Outside the Bible section
// the load is left to setSection().
void JWLibraryCard::setBook(int book)
{
    if (book == m_book)
        return;
    m_book = book;
    m_chapter = 1;
    m_verse = 1;
    if (m_section == bible)
        m_service.bible().load(m_book, m_chapter, false);
    refresh();
}

// The verse goes back to 1 and, as with a new book, saving waits for chapterArrived().
void JWLibraryCard::setChapter(int chapter)
{
    if (chapter == m_chapter)
        return;
    m_chapter = chapter;
    m_verse = 1;
    if (m_section == bible)
        m_service.bible().load(m_book, m_chapter, false);
    refresh();
}

void JWLibraryCard::setVerse(int verse)
{
    if (verse == m_verse)
        return;
    m_verse = verse;
    // No load will follow a change of verse, so the position is saved at once.
    m_service.saveBiblePosition(m_book, m_chapter, m_verse);
    refresh();
}

// Steps through the loaded verses by their place in the list, not by adding to the number. In a
// chapter holding 1, 2 and 4, a step of 1 from verse 2 leads to 4. Past either end, without a
// chapter, or when the selected verse is not in the list, nothing happens.
void JWLibraryCard::stepVerse(int step)
{
    const std::optional<JWBibleChapter>& loaded = m_service.bible().chapter();
    if (!loaded)
        return;
    for (qsizetype index = 0; index < loaded->verses.size(); ++index) {
        if (loaded->verses[index].id != m_verse)
            continue;
        const qsizetype target = index + step;
        if (target >= 0 && target < loaded->verses.size())
            setVerse(int(loaded->verses[target].id));
        return;
    }
}

// The reader's signal also comes for changes other than a new chapter, such as loading or an
// error. The last book and chapter seen are remembered, so the rest runs once per arrival. Losing
// the chapter clears that memory, and loading the same one again then counts as a new arrival.
void JWLibraryCard::chapterArrived()
{
    const std::optional<JWBibleChapter>& loaded = m_service.bible().chapter();
    const std::optional<std::pair<qint64, qint64>> shown
        = loaded ? std::optional(std::pair(loaded->book, loaded->chapter)) : std::nullopt;
    if (shown == m_shownChapter)
        return;
    m_shownChapter = shown;
    // A chapter that is not the selected one must not touch the selection or the saved position.
    if (!loaded || loaded->book != m_book || loaded->chapter != m_chapter)
        return;
    const bool present = std::any_of(loaded->verses.begin(), loaded->verses.end(),
        [this](const JWBibleVerse& verse) { return verse.id == m_verse; });
    // With verse 30 selected and a chapter ending at 20, the selection falls back to the first
    // verse listed; an empty chapter gives 1.
    if (!present)
        m_verse = loaded->verses.isEmpty() ? 1 : int(loaded->verses.first().id);
    m_service.saveBiblePosition(m_book, m_chapter, m_verse);
}

void JWLibraryCard::openLink(const QUrl& url, bool inBrowser)
{
    // The hook is optional and must run before the link opens, as it announces the activation.
    if (m_store.willActivateExternalItem)
        m_store.willActivateExternalItem();
    m_service.open(url, m_application.url.toLocalFile(), inBrowser);
}

// A reading counts only if its day key matches the selected date, so the text of the previous day
// disappears as soon as the date changes. A matching reading wins over loading, which keeps the
// text visible during a repeated request. With neither, the message panel is shown.
JWLibraryCard::DayPanel JWLibraryCard::dayPanel() const
{
    const std::optional<JWLibraryReading>& reading = m_service.reading();
    if (reading && reading->day == JWLibraryLinks::dayKey(m_date))
        return DayPanel::content;
    if (m_service.loading())
        return DayPanel::loading;
    return DayPanel::unavailable;
}

QString JWLibraryCard::scriptureText() const { return m_scripture->text(); }
QString JWLibraryCard::verseText() const { return m_verseText->text(); }
QString JWLibraryCard::messageText() const
{
    // Outside the Bible section this is the daily text's message, also while the videos are shown.
    return m_section == bible ? m_bibleMessage->text() : m_dayMessage->text();
}

// Searches all descendants by object name. An unknown name does nothing, and neither does a
// disabled button, because click() ignores it.
void JWLibraryCard::press(const QString& buttonName)
{
    if (auto* button = findChild<QAbstractButton*>(buttonName))
        button->click();
}

void JWLibraryCard::refresh()
{
    m_tabs->setSelection(m_section);
    showDockCardPage(m_pages, m_section);
    refreshDay();
    refreshBible();
}

// The preference and the anchor can each turn the motion off. A card without a window or an anchor
// follows the preference alone.
bool JWLibraryCard::animatesPicker() const
{
    if (!m_store.preferences().animationsEnabled)
        return false;
    const DockCardWindow* window = DockCardWindow::of(this);
    return !(window && window->anchor() && window->anchor()->reducesMotion());
}

// Every refresh calls this, so an unchanged state must return early; otherwise each service signal
// would restart the motion.
void JWLibraryCard::showPicker(bool shown)
{
    if (shown == m_pickerShown)
        return;
    m_pickerShown = shown;
    // Removing the effect deletes it, and lifting the height limit returns the picker to its
    // natural size. The visibility is read from the member when this runs, so it follows the
    // latest request.
    auto finish = [this] {
        m_picker->setGraphicsEffect(nullptr);
        m_picker->setMaximumHeight(QWIDGETSIZE_MAX);
        m_picker->setVisible(m_pickerShown);
    };
    // With motion off, or with the card hidden, the picker goes straight to its final state, and a
    // motion still running is stopped first.
    if (!animatesPicker() || !isVisible()) {
        m_pickerMotion->stop();
        finish();
        return;
    }
    // It unfolds from the top edge as it fades in, and folds back as it goes;
    // a reversal starts from where the last motion stood.
    const double from = m_pickerMotion->state() == QAbstractAnimation::Running
        ? m_pickerMotion->currentValue().toDouble()
        : (shown ? 0.0 : 1.0);
    m_pickerMotion->stop();
    // A motion stopped midway has not run finish(), so its effect is still installed and is used
    // again.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_picker->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(m_picker);
        m_picker->setGraphicsEffect(fade);
    }
    const int fullHeight = m_picker->sizeHint().height();
    // The connections of the previous run hold its effect pointer and height. They must go before
    // new ones are made, or a later run would write to an effect that finish() has already
    // deleted.
    QObject::disconnect(m_pickerMotion, nullptr, this, nullptr);
    connect(m_pickerMotion, &QVariantAnimation::valueChanged, this, [this, fade, fullHeight](const QVariant& value) {
        fade->setOpacity(value.toDouble());
        // Halfway, a picker 240 high is limited to 120 and drawn at half opacity.
        m_picker->setMaximumHeight(int(std::lround(value.toDouble() * fullHeight)));
    });
    connect(m_pickerMotion, &QVariantAnimation::finished, this, finish);
    // Shown for both directions: folding also needs the picker visible until finish() hides it.
    m_picker->show();
    m_pickerMotion->setStartValue(from);
    m_pickerMotion->setEndValue(shown ? 1.0 : 0.0);
    m_pickerMotion->start();
}

void JWLibraryCard::refreshDay()
{
    const QString weekday = QLocale().dayName(m_date.dayOfWeek());
    // Some languages write weekdays in lower case, so "lundi" becomes "Lundi"; the rest of the
    // name is left alone.
    m_weekday->setText(weekday.isEmpty() ? weekday : weekday.left(1).toUpper() + weekday.mid(1));
    m_chip->setDate(m_date);
    m_chip->setOpen(m_pickingDay);
    m_picker->setSelection(m_date);
    showPicker(m_pickingDay);
    m_today->setVisible(m_date != m_service.today());
    const DayPanel panel = dayPanel();
    showDockCardPage(m_dayPanels, int(panel));
    m_actionRow->setVisible(panel == DayPanel::content);
    if (panel == DayPanel::content) {
        const JWLibraryReading& reading = *m_service.reading();
        m_scripture->setText(reading.scripture);
        m_commentary->setText(reading.commentary);
        const bool read = m_service.readDays().contains(reading.day);
        m_readMark->setText(read ? tr("Read") : tr("Mark as read"));
        m_readMark->setIcon(QIcon(dockCardSymbolPixmap(read ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
            12, read ? DockCardEnvironment::of(this).accent : palette().color(QPalette::WindowText), this)));
    }
    // Written whichever panel is showing, with the general failure text when the service gives no
    // error of its own.
    m_dayMessage->setText(m_service.error().value_or(JWLibraryService::failureMessage()));
}

void JWLibraryCard::refreshBible()
{
    const JWLibraryBibleService& reader = m_service.bible();
    const std::optional<JWBibleChapter>& loaded = reader.chapter();
    // The reader may still hold the chapter selected before. Its verses are used only if both book
    // and chapter match the selection.
    const bool shown = loaded && loaded->book == m_book && loaded->chapter == m_chapter;

    // Positions count from 0 and numbers from 1, so book 40 is entry 39. The same subtraction
    // indexes the book list below, which requires m_book to lie within it.
    m_bookPicker->setCurrentIndex(m_book - 1);
    m_chapterPicker->clear();
    const qint64 chapters = JWLibraryLinks::books()[m_book - 1].chapters;
    for (qint64 number = 1; number <= chapters; ++number)
        m_chapterPicker->addItem(QString::number(number), number);
    m_chapterPicker->setCurrentIndex(m_chapter - 1);
    m_versePicker->clear();
    if (shown) {
        for (const JWBibleVerse& verse : loaded->verses)
            m_versePicker->addItem(QString::number(verse.id), verse.id);
    } else {
        // Until the matching chapter is there, the selected verse is the single entry, so the
        // picker does not go blank.
        m_versePicker->addItem(QString::number(m_verse), qint64(m_verse));
    }
    // findData() gives -1 for a verse that is not listed; the first entry is selected then.
    m_versePicker->setCurrentIndex(std::max(0, m_versePicker->findData(qint64(m_verse))));
    m_versePicker->setEnabled(!reader.loading() && loaded.has_value());

    // Points into the reader's chapter, so it must not be kept beyond this call.
    const JWBibleVerse* verse = nullptr;
    if (shown)
        for (const JWBibleVerse& candidate : loaded->verses)
            if (candidate.id == m_verse)
                verse = &candidate;
    // The order decides what is seen: a verse at hand stays visible even while loading or after an
    // error, loading hides an earlier error, and the empty page is what remains.
    if (verse) {
        showDockCardPage(m_versePanels, 0);
        m_reference->setText(tr("%1 %2:%3").arg(JWLibraryLinks::books()[m_book - 1].name).arg(m_chapter).arg(m_verse));
        m_verseText->setText(verse->text);
    } else if (reader.loading()) {
        showDockCardPage(m_versePanels, 1);
    } else if (reader.error()) {
        showDockCardPage(m_versePanels, 2);
        m_bibleMessage->setText(*reader.error());
    } else {
        showDockCardPage(m_versePanels, 3);
    }
    // The buttons stop at the first and last verse of the loaded chapter, matching stepVerse(),
    // which does not cross into another chapter.
    m_previousVerse->setEnabled(loaded && !loaded->verses.isEmpty() && loaded->verses.first().id != m_verse);
    m_nextVerse->setEnabled(loaded && !loaded->verses.isEmpty() && loaded->verses.last().id != m_verse);
}

} // namespace morvick
