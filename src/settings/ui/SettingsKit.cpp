#include "settings/ui/SettingsKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace morvick {

namespace {

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

} // namespace

void setSecondary(QWidget* widget, double alpha)
{
    QPalette palette = widget->palette();
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(float(alpha));
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

namespace {

QFont sizedFont(const QWidget* widget, double points, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QLabel* wrappingLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QIcon settingsSymbolIcon(const QString& name)
{
    if (name.isEmpty())
        return {};
    // Some themes (GNOME's own) hold many symbols only in their one-colour form.
    const QIcon icon = QIcon::fromTheme(name);
    return icon.isNull() ? QIcon::fromTheme(name + QLatin1String("-symbolic")) : icon;
}

QPixmap settingsTintedSymbol(const QString& name, const QColor& colour, int side, double devicePixelRatio)
{
    if (name.isEmpty() || side <= 0)
        return {};
    // A one-colour symbol takes the colour asked for; a picture in colours
    // (a theme without the one-colour form) is shown as drawn, since its
    // outline alone may say nothing.
    const QIcon symbolic = QIcon::fromTheme(name + QLatin1String("-symbolic"));
    if (symbolic.isNull()) {
        const QIcon pictured = QIcon::fromTheme(name);
        return pictured.isNull() ? QPixmap() : pictured.pixmap(QSize(side, side), devicePixelRatio);
    }
    QPixmap symbol = symbolic.pixmap(QSize(side, side), devicePixelRatio);
    if (symbol.isNull())
        return {};
    QPainter painter(&symbol);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(), symbol.size()), colour);
    return symbol;
}

SettingsPalette SettingsPalette::forDark(bool dark)
{
    if (dark)
        return {rgb(39, 40, 43), rgb(35, 36, 39), rgb(48, 49, 52), rgb(54, 55, 58),
                rgb(56, 57, 60), rgb(61, 62, 66), rgb(92, 95, 100)};
    return {rgb(243, 243, 245), rgb(236, 237, 240), rgb(255, 255, 255), rgb(234, 235, 238),
            rgb(227, 228, 231), rgb(236, 237, 240), rgb(198, 201, 206)};
}

SettingsPalette SettingsPalette::of(const QWidget* widget)
{
    // Dark when the window's text is lighter than its background.
    const QPalette& palette = widget->palette();
    return forDark(palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness());
}

QColor settingsBrandColor() { return QColor::fromRgbF(0.76f, 0.59f, 0.29f); }
QColor settingsBrandInk() { return QColor::fromRgbF(0.12f, 0.09f, 0.035f); }

SettingsPage::SettingsPage(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget;
    auto* outer = new QHBoxLayout(canvas);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget(canvas);
    column->setMaximumWidth(700);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    m_column->addStretch(1);
    outer->addStretch(0);
    outer->addWidget(column, 1);
    outer->addStretch(0);
    setWidget(canvas);
    // No background of its own: the window's canvas shows through.
    canvas->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void SettingsPage::add(QWidget* block) { m_column->insertWidget(m_column->count() - 1, block); }

void SettingsPage::insertAbove(QWidget* below, QWidget* block)
{
    const int at = below ? m_column->indexOf(below) : -1;
    if (at < 0) {
        add(block);
        return;
    }
    m_column->insertWidget(at, block);
}

SettingsGroup::SettingsGroup(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    m_header = new QLabel(this);
    m_header->setFont(sizedFont(this, 13, QFont::DemiBold));
    m_header->setAccessibleDescription(QStringLiteral("heading"));
    m_headerDetail = wrappingLabel(this);
    m_headerDetail->setFont(sizedFont(this, 11));
    setSecondary(m_headerDetail);
    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    header->addWidget(m_header);
    header->addWidget(m_headerDetail);
    m_header->hide();
    m_headerDetail->hide();
    layout->addLayout(header);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(14);
    layout->addLayout(m_rows);
    // A card without a header has no header line and no spacing for it.
    header->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void SettingsGroup::setHeader(const QString& title, const QString& detail)
{
    m_header->setText(title);
    m_header->setVisible(!title.isEmpty());
    m_headerDetail->setText(detail);
    m_headerDetail->setVisible(!detail.isEmpty());
    static_cast<QVBoxLayout*>(layout())->setSpacing(title.isEmpty() ? 0 : 12);
}

QString SettingsGroup::headerText() const { return m_header->text() + QLatin1Char('\n') + m_headerDetail->text(); }

QWidget* SettingsGroup::add(QWidget* row, int indent)
{
    row->setParent(this);
    if (indent == 0) {
        m_rows->addWidget(row);
        return row;
    }
    auto* holder = new QWidget(this);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(row);
    m_rows->addWidget(holder);
    return holder;
}

QWidget* SettingsGroup::addDivider() { return add(new SettingsDivider(this)); }

void SettingsGroup::paintEvent(QPaintEvent*)
{
    const SettingsPalette colours = SettingsPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 18, 18);
    painter.fillPath(card, colours.card);
    painter.setPen(QPen(colours.cardBorder, 0.5));
    painter.drawPath(card);
}

SettingsDivider::SettingsDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), SettingsPalette::of(this).divider);
}

SettingsSymbolTile::SettingsSymbolTile(const QString& symbol, QWidget* parent) : QWidget(parent), m_symbol(symbol)
{
    setFixedSize(28, 28);
    setAccessibleName(QString());
}

void SettingsSymbolTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dimmed with its row's title when the row is disabled.
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    QColor tint = settingsBrandColor();
    tint.setAlphaF(0.12f);
    QPainterPath tile;
    // Corners and margin grow with the tile (8 and 6 at 28).
    const double radius = width() * 0.28;
    tile.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(tile, tint);
    // The symbol in the brand colour, centred.
    const int margin = qRound(width() * 0.22);
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    const QPixmap symbol = settingsTintedSymbol(m_symbol, settingsBrandColor(), area.width(), devicePixelRatioF());
    if (!symbol.isNull())
        painter.drawPixmap(area, symbol);
}

void SettingsSymbolTile::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

SettingsRow::SettingsRow(const QString& title, const QString& detail, const QString& symbol, QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    setMinimumHeight(28);
    m_hasSymbol = !symbol.isEmpty();
    if (m_hasSymbol) {
        m_tile = new SettingsSymbolTile(symbol, this);
        m_layout->addWidget(m_tile);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = wrappingLabel(this);
    m_title->setFont(sizedFont(this, 13));
    m_detail = wrappingLabel(this);
    m_detail->setFont(sizedFont(this, 11));
    setSecondary(m_detail);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    m_layout->addLayout(texts, 1);
    setTitle(title);
    setDetail(detail);
}

void SettingsRow::setTitle(const QString& title) { m_title->setText(title); }

void SettingsRow::setDetail(const QString& detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
}

QString SettingsRow::title() const { return m_title->text(); }
QString SettingsRow::detail() const { return m_detail->text(); }

void SettingsRow::setAccessory(QWidget* accessory)
{
    accessory->setParent(this);
    // The row's title names the control for assistive technology.
    accessory->setAccessibleName(m_title->text());
    m_layout->addWidget(accessory, 0, Qt::AlignVCenter);
}

void SettingsRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        showEnabled();
    QWidget::changeEvent(event);
}

void SettingsRow::showEnabled()
{
    const double alpha = isEnabled() ? 1.0 : 0.5;
    setSecondary(m_title, alpha);
    setSecondary(m_detail, 0.6 * alpha);
}

SettingsToggleRow::SettingsToggleRow(const QString& title, const QString& detail, const QString& symbol,
                                     QWidget* parent)
    : SettingsRow(title, detail, symbol, parent)
{
    m_toggle = new QCheckBox(this);
    setAccessory(m_toggle);
    connect(m_toggle, &QCheckBox::toggled, this, &SettingsToggleRow::toggled);
}

void SettingsToggleRow::showValue(bool on)
{
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(on);
}

SettingsPickerRow::SettingsPickerRow(const QString& title, const QString& detail, const QString& symbol,
                                     QWidget* parent)
    : SettingsRow(title, detail, symbol, parent)
{
    m_picker = new QComboBox(this);
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setAccessory(m_picker);
    connect(m_picker, &QComboBox::activated, this, [this](int index) { emit picked(m_picker->itemData(index)); });
}

void SettingsPickerRow::addOption(const QString& label, const QVariant& value) { m_picker->addItem(label, value); }

void SettingsPickerRow::showValue(const QVariant& value)
{
    const QSignalBlocker quiet(m_picker);
    m_picker->setCurrentIndex(m_picker->findData(value));
}

namespace {

// A value whose digits all take one width, so the pill keeps its size and
// the text stays still while the value runs.
class SettingsValuePill final : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return QSize(int(std::ceil(layOut(0).back())) + margins.left() + margins.right(),
                     fontMetrics().height() + margins.top() + margins.bottom());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        // The capsule the style sheet gives.
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        const QRect room = contentsRect();
        const QFontMetrics metrics = fontMetrics();
        const double width = layOut(0).back();
        const double left = room.left() + (room.width() - width) / 2.0;
        const int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        painter.setPen(palette().color(QPalette::WindowText));
        const QList<QString> runs = splitRuns();
        const QList<double> at = layOut(left);
        for (qsizetype i = 0; i < runs.size(); ++i) {
            // A digit sits in the middle of its cell; other text as it runs.
            const double cell = at.at(i + 1) - at.at(i);
            const double inset =
                isDigitRun(runs.at(i)) ? (cell - QFontMetricsF(font()).horizontalAdvance(runs.at(i))) / 2.0 : 0.0;
            painter.drawText(QPointF(at.at(i) + inset, baseline), runs.at(i));
        }
    }

private:
    static bool isDigit(QChar character) { return character >= u'0' && character <= u'9'; }
    static bool isDigitRun(const QString& run) { return run.size() == 1 && isDigit(run.front()); }

    // Each digit alone, and the text between digits as one run each, so
    // letters keep their shaping.
    QList<QString> splitRuns() const
    {
        QList<QString> runs;
        QString between;
        for (const QChar character : text()) {
            if (!isDigit(character)) {
                between += character;
                continue;
            }
            if (!between.isEmpty())
                runs << std::exchange(between, QString());
            runs << QString(character);
        }
        if (!between.isEmpty())
            runs << between;
        return runs;
    }

    // Where each run starts from `left`, and last where the text ends.
    QList<double> layOut(double left) const
    {
        const QFontMetricsF metrics(font());
        double cell = 0;
        for (char digit = '0'; digit <= '9'; ++digit)
            cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(digit)));
        QList<double> at{left};
        for (const QString& run : splitRuns())
            at << at.back() + (isDigitRun(run) ? cell : metrics.horizontalAdvance(run));
        return at;
    }
};

} // namespace

SettingsSliderRow::SettingsSliderRow(const QString& title, const QString& detail, const QString& symbol, double low,
                                     double high, std::optional<double> step, QWidget* parent)
    : QWidget(parent), m_low(low), m_unit(step.value_or(0.01))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_row = new SettingsRow(title, detail, symbol, this);
    m_pill = new SettingsValuePill(m_row);
    m_pill->setFont(sizedFont(this, 11, QFont::Medium));
    // A capsule: rounded by half the height of a line of 11 pt and its padding.
    const int pillHeight = m_pill->fontMetrics().height() + 6;
    m_pill->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border-radius: %2px; padding: 3px 8px; }")
                              .arg(SettingsPalette::of(this).action.name())
                              .arg(pillHeight / 2));
    m_row->setAccessory(m_pill);
    column->addWidget(m_row);

    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    // The slider starts under the title when the row has a symbol.
    line->setContentsMargins(m_row->hasSymbol() ? 40 : 0, 0, 0, 0);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, int(std::lround((high - low) / m_unit)));
    m_slider->setPageStep(std::max(1, m_slider->maximum() / 8));
    m_slider->setAccessibleName(title);
    m_lowMark = new QLabel(this);
    m_highMark = new QLabel(this);
    line->addWidget(m_lowMark, 0, Qt::AlignVCenter);
    line->addWidget(m_slider, 1);
    line->addWidget(m_highMark, 0, Qt::AlignVCenter);
    for (QLabel* mark : {m_lowMark, m_highMark}) {
        mark->hide();
        // Pictures beside the slider, which says it all to assistive technology.
        mark->setAccessibleName(QString());
        setSecondary(mark);
    }
    column->addLayout(line);
    connect(m_slider, &QSlider::valueChanged, this, [this] { emit amountChanged(amount()); });
}

double SettingsSliderRow::amount() const { return m_low + m_slider->value() * m_unit; }

void SettingsSliderRow::showValue(double amount, const QString& valueText)
{
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(int(std::lround((amount - m_low) / m_unit)));
    m_pill->setText(valueText);
}

void SettingsSliderRow::setMarks(const QString& lowSymbol, int lowSize, const QString& highSymbol, int highSize)
{
    auto show = [](QLabel* mark, const QString& symbol, int size) {
        const QIcon icon = settingsSymbolIcon(symbol);
        if (icon.isNull()) {
            mark->hide();
            return;
        }
        // The secondary look of a picture: faded, as secondary text is.
        QPixmap faded(icon.pixmap(size, size).size());
        faded.setDevicePixelRatio(icon.pixmap(size, size).devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(0.6);
        painter.drawPixmap(0, 0, icon.pixmap(size, size));
        painter.end();
        mark->setPixmap(faded);
        mark->setFixedSize(size, size);
        mark->show();
    };
    show(m_lowMark, lowSymbol, lowSize);
    show(m_highMark, highSymbol, highSize);
}

void SettingsSliderRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        showEnabled();
    QWidget::changeEvent(event);
}

void SettingsSliderRow::showEnabled() { setSecondary(m_pill, isEnabled() ? 1.0 : 0.6); }

SettingsNote::SettingsNote(const QString& text, const QString& symbol, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(this);
    const QIcon themed = settingsSymbolIcon(symbol);
    if (!themed.isNull())
        icon->setPixmap(themed.pixmap(12, 12));
    m_text = wrappingLabel(this);
    m_text->setFont(sizedFont(this, 11));
    m_text->setText(text);
    setSecondary(m_text);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
}

QString SettingsNote::text() const { return m_text->text(); }

namespace {

void restyle(QPushButton* button)
{
    // A changed property shows only once the button is polished again.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

// `over` laid on `under` at `alpha`, as an opaque colour.
QColor layered(const QColor& under, const QColor& over, double alpha)
{
    return QColor::fromRgbF(float(under.redF() * (1 - alpha) + over.redF() * alpha),
                            float(under.greenF() * (1 - alpha) + over.greenF() * alpha),
                            float(under.blueF() * (1 - alpha) + over.blueF() * alpha));
}

QColor faded(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

} // namespace

void makeProminent(QPushButton* button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, settingsBrandColor());
    palette.setColor(QPalette::ButtonText, settingsBrandInk());
    button->setPalette(palette);
    button->setDefault(true);
    button->setProperty("prominent", true);
    restyle(button);
}

void makeDestructive(QPushButton* button)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0xd7, 0x3a, 0x2f));
    button->setPalette(palette);
    button->setProperty("destructive", true);
    restyle(button);
}

QString settingsActionStyleSheet(const QWidget* root, bool increasedContrast)
{
    const SettingsPalette colours = SettingsPalette::of(root);
    const QColor primary = root->palette().color(QPalette::WindowText);
    const QColor brand = settingsBrandColor();
    const QColor ink = settingsBrandInk();
    const QColor red(0xd7, 0x3a, 0x2f);
    // A capsule: 13 of radius on a button 26 high (6 above and below a line
    // of text, inside a ring's room of 2 that shows only with the keyboard).
    const QString sheet = QStringLiteral(R"(
QPushButton { background-color: %1; color: %2; border: 2px solid transparent; border-radius: 13px;
              padding: 4px 10px; min-height: 14px; }
QPushButton:hover { background-color: %3; }
QPushButton:pressed { background-color: %4; }
QPushButton:disabled { background-color: %6; color: %7; }
QPushButton[destructive="true"] { color: %8; }
QPushButton[destructive="true"]:disabled { color: %9; }
QPushButton[prominent="true"] { background-color: %5; color: %10; }
QPushButton[prominent="true"]:hover { background-color: %11; }
QPushButton[prominent="true"]:pressed { background-color: %12; }
QPushButton[prominent="true"]:disabled { background-color: %13; color: %14; }
QPushButton:flat { background-color: transparent; padding: 2px; border-radius: 6px; }
QPushButton:flat:hover { background-color: %15; }
QPushButton:flat:pressed { background-color: %16; }
)");
    // The border takes the room the capsule keeps for it anyway.
    const QString contrast = increasedContrast
        ? QStringLiteral("QPushButton { border-color: %1; }"
                         "QPushButton[prominent=\"true\"] { border-color: %2; }"
                         "QPushButton:flat { border-color: transparent; }")
              .arg(cssColor(colours.actionBorder), cssColor(faded(ink, 0.4)))
        : QString();
    return sheet.arg(cssColor(colours.action), cssColor(primary), cssColor(layered(colours.action, primary, 0.04)),
                     cssColor(layered(colours.action, primary, 0.08)), cssColor(brand),
                     cssColor(faded(colours.action, 0.42)), cssColor(faded(primary, 0.42)), cssColor(red),
                     cssColor(faded(red, 0.42)))
        .arg(cssColor(ink), cssColor(layered(brand, primary, 0.04)), cssColor(layered(brand, primary, 0.08)),
             cssColor(faded(brand, 0.42)), cssColor(faded(ink, 0.42)),
             cssColor(faded(primary, 0.04)), cssColor(faded(primary, 0.08)))
        + contrast;
}

QWidget* makeGrantedLabel(const QString& title)
{
    auto* granted = new QWidget;
    auto* layout = new QHBoxLayout(granted);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* text = new QLabel(title, granted);
    QFont font = text->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, settingsBrandColor());
    text->setPalette(palette);
    // A check mark in the brand colour before the word; a drawn one where the
    // theme has no such symbol.
    auto* mark = new QLabel(granted);
    const int side = QFontMetrics(font).height() - 2;
    const QPixmap symbol = settingsTintedSymbol(QStringLiteral("emblem-ok"), settingsBrandColor(), side,
                                                granted->devicePixelRatioF());
    if (symbol.isNull()) {
        mark->setText(QStringLiteral("✓"));
        mark->setFont(font);
        mark->setPalette(palette);
    } else {
        mark->setPixmap(symbol);
    }
    mark->setAccessibleName(QString());
    layout->addWidget(mark, 0, Qt::AlignVCenter);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    granted->setAccessibleName(title);
    return granted;
}

QFont settingsFittedFont(const QFont& font, const QString& text, int width, double minimumScale)
{
    const double full = font.pointSizeF();
    QFont fitted = font;
    // Half a point at a time: finer steps change nothing a reader sees.
    for (double size = full; size > full * minimumScale; size -= 0.5) {
        fitted.setPointSizeF(size);
        if (QFontMetrics(fitted).horizontalAdvance(text) <= width)
            return fitted;
    }
    fitted.setPointSizeF(full * minimumScale);
    return fitted;
}

namespace {

class SettingsFocusRingFrame final : public QWidget {
public:
    explicit SettingsFocusRingFrame(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QString());
    }
    double radius = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A line of 2 inside the frame's edge, which lies 3 outside the button.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(settingsBrandColor(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
};

} // namespace

SettingsFocusRing::SettingsFocusRing(QWidget* root)
    : QObject(root)
    , m_root(root)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

void SettingsFocusRing::follow(QWidget* focused)
{
    if (m_target)
        m_target->removeEventFilter(this);
    auto* button = qobject_cast<QPushButton*>(focused);
    // A button that took the focus from a click gets no ring: it marks
    // where the keyboard is.
    const bool clicked = QGuiApplication::mouseButtons() != Qt::NoButton;
    m_target = button && !clicked && m_root->isAncestorOf(button) && button->parentWidget() ? button : nullptr;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

void SettingsFocusRing::place()
{
    if (!m_target || !m_target->isVisible()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    QWidget* beside = m_target->parentWidget();
    if (!m_ring)
        m_ring = new SettingsFocusRingFrame(beside);
    else if (m_ring->parentWidget() != beside)
        m_ring->setParent(beside);
    auto* frame = static_cast<SettingsFocusRingFrame*>(m_ring.data());
    const auto* button = static_cast<QPushButton*>(m_target.data());
    const QRect at = button->geometry();
    // Flat symbol buttons are rounded squares; the others capsules.
    frame->radius = (button->isFlat() ? 6.0 : at.height() / 2.0) + 3 - 1;
    frame->setGeometry(at.adjusted(-3, -3, 3, 3));
    frame->raise();
    frame->show();
    frame->update();
}

bool SettingsFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace morvick
