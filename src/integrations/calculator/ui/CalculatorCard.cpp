/*
 * Builds the calculator card's widgets and keeps them in step with the session taken from the
 * store. Typing, key presses, Return and the equals button go to the session as edit, press or
 * evaluate; its changed signal brings update, which copies expression, result, error and
 * availability back into the widgets. update also hands a changed expression to the store as the
 * item's note at once, while saving waits for a single-shot timer or the destructor. Two private
 * widgets help: a key that animates its press and a label that fits its text to its width.
 */
#include "integrations/calculator/ui/CalculatorCard.h"

#include "dock/model/DockStore.h"
#include "integrations/calculator/CalculatorSession.h"
#include "integrations/calculator/ui/CalculatorTile.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockEditingFocus.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace morvick {
namespace {

// A result equal to this dash counts as no result: the copy button is disabled and its handler
// copies nothing.
const QString cardEmDash = QStringLiteral("\u2014");
const QString cardDeleteKey = QStringLiteral("\u232B");

// The HexArgb form keeps the alpha, which QColor's default name would drop, so a translucent
// colour survives the trip into a style sheet: red at alpha 128 becomes #80ff0000.
QString cardColour(const QColor& c) { return c.name(QColor::HexArgb); }

// A keypad key: a rounded face whose label dims to 0.65 while pressed and,
// with motion, also shrinks to 0.88 about its centre, easing out over 0.13 s.
// Whether motion is allowed is asked at each press, so a change of the
// dock's switch or of the desktop's reduced motion applies at once.
class CalculatorKeyButton final : public QPushButton {
public:
    struct Look {
        QColor fill;
        QColor text;
        QColor disabledText;
    };

    CalculatorKeyButton(const QString& key, Look look, std::function<bool()> motion, QWidget* parent)
        : QPushButton(key, parent)
        , m_look(std::move(look))
        , m_motion(motion)
    {
        m_press.setDuration(130);
        m_press.setEasingCurve(QEasingCurve::OutCubic);
        connect(&m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { show(value.toDouble()); });
        // The end of the run sets the target itself, so the drawn depth comes to rest on exactly 0
        // or 1.
        connect(&m_press, &QVariantAnimation::finished, this, [this] { show(m_depth); });
        show(0);
        connect(this, &QPushButton::pressed, this, [this] { pressTo(1); });
        connect(this, &QPushButton::released, this, [this] { pressTo(0); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.fill);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        const double depth = m_shown;
        // The face is already painted, so the opacity and the scaling below touch the label alone.
        // At depth 0.5 the opacity is 0.825 and the scale 0.94.
        painter.setOpacity(1 - 0.35 * depth);
        if (m_shrinks) {
            const double scale = 1 - 0.12 * depth;
            const QPointF centre = QRectF(rect()).center();
            // Scaling works about the origin, so the origin is moved to the key's centre and back;
            // without this pair the label would slide towards the top left corner.
            painter.translate(centre);
            painter.scale(scale, scale);
            painter.translate(-centre);
        }
        painter.setPen(isEnabled() ? m_look.text : m_look.disabledText);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    // How far the press has come as drawn, 0 resting … 1 held.
    void show(double depth)
    {
        m_shown = depth;
        // The dynamic property mirrors the drawn depth for code that cannot see this class. The
        // method hides QWidget::show within the class, while update here is the plain repaint
        // request.
        setProperty("pressDepth", depth);
        update();
    }
    // Heads for a new depth from the depth drawn now, not from 0 or 1. A key let go at 0.6 runs
    // from 0.6 back to 0, so a quick tap does not jump.
    void pressTo(double depth)
    {
        const double from = m_shown;
        m_depth = depth;
        m_press.stop();
        // Motion is asked on the press alone and the answer kept for the release, so a label that
        // shrank also eases back and one that did not returns at once.
        if (depth > 0)
            m_shrinks = m_motion && m_motion();
        if (!m_shrinks) {
            show(depth);
            return;
        }
        m_press.setStartValue(from);
        m_press.setEndValue(depth);
        m_press.start();
    }

    Look m_look;
    std::function<bool()> m_motion;
    bool m_shrinks = false; // the press under way moves
    double m_depth = 0; // where the press is heading
    double m_shown = 0;
    QVariantAnimation m_press;
};

// The result line: one line that shrinks down to half its size to fit its
// width before it gives up its end; the whole result stays its tooltip.
class CalculatorResultLine final : public QLabel {
public:
    explicit CalculatorResultLine(QWidget* parent)
        : QLabel(parent)
    {
        // The layout disregards the text's own width, so a long result cannot widen the card; fit
        // adapts the text to the width given instead.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setResult(const QString& result, const QFont& full)
    {
        // The whole text and the full font are kept because the label's own may already be cut and
        // shrunk; a later, wider resize starts over from these.
        m_result = result;
        m_full = full;
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    // Takes the font factor from the ratio of room to natural width, but not below 0.5. At 24
    // points with 200 pixels of room, a natural width of 320 starts at 0.625, or 15 points; a
    // width of 500 gives 0.4, which is raised to 0.5, and the end is then elided. While there is
    // no room, as before a first layout, the text goes in whole at full size.
    void fit()
    {
        const double room = contentsRect().width();
        const double natural = QFontMetricsF(m_full).horizontalAdvance(m_result);
        QFont font = m_full;
        if (room > 0 && natural > room) {
            // Sizes do not scale widths exactly (glyphs snap to pixels): step
            // down until the text fits or half the size is reached.
            double factor = std::max(0.5, room / natural);
            font.setPointSizeF(m_full.pointSizeF() * factor);
            while (factor > 0.5 && QFontMetricsF(font).horizontalAdvance(m_result) > room) {
                factor = std::max(0.5, factor - 0.02);
                font.setPointSizeF(m_full.pointSizeF() * factor);
            }
        }
        // Font and text are set only when they differ, because fit also runs from resizeEvent and
        // each change may ask the layout for another pass.
        if (font != this->font())
            setFont(font);
        // The height follows the full font, so the rows below stay put when the text shrinks.
        setMinimumHeight(QFontMetrics(m_full).height());
        const QString shown = room > 0 ? QFontMetricsF(font).elidedText(m_result, Qt::ElideRight, room) : m_result;
        if (shown != text())
            setText(shown);
        // The tooltip is filled only when the end was cut; text() then returns the shortened form,
        // not the whole result.
        setToolTip(shown == m_result ? QString() : m_result);
    }

    QString m_result;
    QFont m_full;
};

} // namespace

const QStringList& CalculatorApplicationCard::keys()
{
    // The order is the layout: the constructor fills the grid row by row from this list, so moving
    // an entry moves its key. The same strings are what pressKey sends to the session.
    static const QStringList keypad = {
        QStringLiteral("AC"), cardDeleteKey,           QStringLiteral("("), QStringLiteral(")"),
        QStringLiteral("7"),  QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("\u00F7"),
        QStringLiteral("4"),  QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("\u00D7"),
        QStringLiteral("1"),  QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("\u2212"),
        QStringLiteral("0"),  QStringLiteral("."), QStringLiteral("%"), QStringLiteral("+"),
    };
    return keypad;
}

bool CalculatorApplicationCard::isOperator(const QString& key)
{
    // The length test matters for an empty key, since contains accepts an empty string. The minus
    // is U+2212, so an ASCII hyphen is no operator here.
    return key.size() == 1 && QStringLiteral("\u00F7\u00D7\u2212+").contains(key);
}

// The children are built first, then the draft is loaded, and only then does update run, because
// it dereferences the field, the labels and the buttons. m_storeAlive watches the same store as
// the m_store reference and tells the destructor whether that reference may still be used.
CalculatorApplicationCard::CalculatorApplicationCard(const DockApplication& application, DockStore& store,
                                                     DockInteractionState* interaction, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_storeAlive(&store)
    , m_session(store.calculator())
{
    setObjectName(QStringLiteral("calculatorCard"));
    // Colours are read once here and baked into the style sheets and the key looks.
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("calculatorDisplay"));
    panel->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the panel's object name; without the selector the background and the
    // radius would spread to the field and labels inside it.
    panel->setStyleSheet(QStringLiteral("#calculatorDisplay { background: %1; border-radius: 14px; }")
                             .arg(cardColour(environment.wash(0.045))));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    panelLayout->setSpacing(10);
    m_field = new QLineEdit(panel);
    m_field->setObjectName(QStringLiteral("expression"));
    m_field->setPlaceholderText(tr("Calculate…"));
    m_field->setAlignment(Qt::AlignRight);
    m_field->setFrame(false);
    m_field->setAccessibleName(tr("Expression"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                               .arg(cardColour(environment.primary())));
    new DockEditingFocus(m_field, interaction);
    panelLayout->addWidget(m_field);
    m_result = new CalculatorResultLine(panel);
    m_result->setObjectName(QStringLiteral("result"));
    m_result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = m_result->font();
    big.setPointSizeF(32 * 0.75);
    big.setWeight(QFont::Medium);
    // The label's own font changes as fit shrinks it, so the full size of 24 points is kept apart
    // and passed in again at each update.
    m_resultFont = big;
    m_result->setFont(big);
    m_result->setStyleSheet(QStringLiteral("color: %1;").arg(cardColour(environment.primary())));
    panelLayout->addWidget(m_result);
    m_error = new QLabel(panel);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setAlignment(Qt::AlignRight);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont caption = m_error->font();
    caption.setPointSizeF(10 * 0.75);
    m_error->setFont(caption);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(cardColour(environment.secondary())));
    panelLayout->addWidget(m_error);
    layout->addWidget(panel);

    auto* keypad = new QGridLayout;
    keypad->setHorizontalSpacing(8);
    keypad->setVerticalSpacing(8);
    QFont keyFont = font();
    keyFont.setPointSizeF(18 * 0.75);
    keyFont.setWeight(QFont::Medium);
    for (int index = 0; index < keys().size(); ++index) {
        const QString key = keys().at(index);
        const QColor fill = isOperator(key) ? [&] {
            QColor accent = environment.accent;
            accent.setAlphaF(0.18);
            return accent;
        }()
                                            : environment.wash(0.055);
        auto* button = new CalculatorKeyButton(key, {fill, environment.primary(), environment.tertiary()},
                                               [this] { return motionAllowed(); }, this);
        button->setObjectName(QStringLiteral("key"));
        button->setProperty("key", key);
        button->setFont(keyFont);
        button->setFixedHeight(40);
        // An explicit minimum overrides the width a push button asks for through its size hint, so
        // the four columns can narrow with the card.
        button->setMinimumWidth(10);
        // A click leaves the keyboard focus where it is, so the user can go on typing in the field
        // between key clicks; Tab still reaches the keys.
        button->setFocusPolicy(Qt::TabFocus);
        // The delete symbol and AC get names that a screen reader can speak; the other keys are
        // named by their own text.
        button->setAccessibleName(key == cardDeleteKey ? tr("Delete") : key == u"AC" ? tr("Clear") : key);
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        // Index 6, the key 9, lands in row 1, column 2.
        keypad->addWidget(button, index / 4, index % 4);
        m_keys.append(button);
    }
    layout->addLayout(keypad);

    auto* actions = new QHBoxLayout;
    m_copy = new QPushButton(tr("Copy result"), this);
    m_copy->setObjectName(QStringLiteral("copyResult"));
    m_copy->setFlat(true);
    m_copy->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("doc.on.doc"), 13, environment.primary(), this)));
    connect(m_copy, &QPushButton::clicked, this, [this] {
        // The test is repeated at click time on the copy text, which comes from a different call
        // than the result text that update judges by.
        const QString result = m_session.copyText();
        if (result != cardEmDash && !m_session.error())
            copyCalculatorResult(result);
    });
    actions->addWidget(m_copy);
    actions->addStretch(1);
    m_equals = new QPushButton(QStringLiteral("="), this);
    m_equals->setObjectName(QStringLiteral("equals"));
    m_equals->setAccessibleName(tr("Equals"));
    m_equals->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                           "border-radius: 6px; padding: 4px 16px; }"
                                           "QPushButton:disabled { background: %2; }")
                                .arg(cardColour(environment.accent), cardColour(environment.wash(0.12))));
    connect(m_equals, &QPushButton::clicked, this, [this] { m_session.evaluate(); });
    actions->addWidget(m_equals);
    layout->addLayout(actions);

    // textEdited fires for the user's edits and not for setText, so the text that update or
    // setExpression writes into the field does not return here as a new edit.
    connect(m_field, &QLineEdit::textEdited, this, &CalculatorApplicationCard::setExpression);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_session.evaluate(); });

    m_save.setSingleShot(true);
    m_save.setInterval(saveDelayMs);
    // A card closed late may outlive its store: the store is the wait's context.
    connect(&m_save, &QTimer::timeout, &m_store, [this] { m_store.saveItemConfigurations(); });

    // The draft goes in and m_lastExpression is taken before changed is connected and update runs;
    // otherwise the loaded draft would look like a new edit and be written back as a note.
    m_session.initializeLocalDraft(m_store.noteDrafts().value(m_application.id));
    m_lastExpression = m_session.expression();
    connect(&m_session, &Observable::changed, this, &CalculatorApplicationCard::update);
    update();
    // Opening the card leads to one save after the wait even if nothing is typed.
    m_save.start();
    // An open Calculator is read at once rather than at the next poll.
    QMetaObject::invokeMethod(this, [this] { m_session.refresh(); }, Qt::QueuedConnection);
}

// A change still waiting for the timer is saved now, because the timer is a member and goes with
// the card. The note itself already reached the store in update.
CalculatorApplicationCard::~CalculatorApplicationCard()
{
    if (m_storeAlive)
        m_store.saveItemConfigurations();
}

QPushButton* CalculatorApplicationCard::keyButton(const QString& key) const
{
    for (QPushButton* button : m_keys)
        if (button->property("key").toString() == key)
            return button;
    // A string that is not on the keypad gives null, so callers must check.
    return nullptr;
}

void CalculatorApplicationCard::setExpression(const QString& text)
{
    if (!m_session.edit(text))
        m_field->setText(m_session.expression()); // refused: the field shows what the session holds
}

bool CalculatorApplicationCard::motionAllowed() const
{
    // In its card the card's own answer: the dock's switch and the desktop's
    // reduced motion; drawn alone, the dock's switch.
    const DockCardWindow* window = DockCardWindow::of(this);
    if (window && window->anchor())
        return window->anchor()->animationsAllowed();
    // Once the store is gone the answer is no motion, and its preferences are not read.
    return m_storeAlive && m_store.preferences().animationsEnabled;
}

void CalculatorApplicationCard::pressKey(const QString& key) { m_session.press(key); }

// Hides QWidget::update: within this class the name means copying the session's state into the
// widgets, not asking for a repaint. It runs once from the constructor and then on each changed
// signal.
void CalculatorApplicationCard::update()
{
    const QString expression = m_session.expression();
    // setText moves the cursor to the end and drops the selection, so it is skipped when the text
    // already matches, as it does while the user types in the middle of an expression.
    if (m_field->text() != expression)
        m_field->setText(expression);
    m_field->setEnabled(!m_session.isBusy());
    const QString result = m_session.resultText();
    // The member is a plain QLabel because the real class is private to this source; the cast
    // holds because the constructor creates nothing else for it.
    static_cast<CalculatorResultLine*>(m_result)->setResult(result, m_resultFont);
    m_error->setText(m_session.error().value_or(QString()));
    // Hiding the empty label gives its line and spacing back to the layout.
    m_error->setVisible(m_session.error().has_value());
    const bool running = m_session.isRunning();
    for (QPushButton* button : m_keys) {
        const QString key = button->property("key").toString();
        // While the Calculator application is not running no key is disabled, whatever
        // availableKeys holds.
        const bool unavailable = running && !m_session.availableKeys().contains(key);
        button->setEnabled(!unavailable);
        button->setToolTip(unavailable ? tr("Switch Calculator to Scientific mode to use parentheses.") : key);
    }
    m_copy->setEnabled(result != cardEmDash && !m_session.error());
    m_equals->setEnabled(m_session.canEvaluate());

    // changed also fires for results and state, so only a different expression is noted. It is
    // recorded before setNote, so a nested update would find nothing new. Three edits 100 ms apart
    // make three notes but one save, 350 ms after the last.
    if (expression != m_lastExpression) {
        m_lastExpression = expression;
        m_store.setNote(m_application, expression, false);
        m_save.start(); // a newer change restarts the wait
    }
}

} // namespace morvick
