/*
 * Turns the contents of the dock into plain geometry. DockLayoutInput::from copies what layout
 * needs out of the store, and the functions below work from that copy or from bare sizes.
 * layoutKey reduces the applications to a hash and width corrections that contentSize adds up,
 * tileSpans lists the lengths along the dock, and stack lays the pieces end to end as frames. The
 * width rules, such as u + 8 on a side dock and 0.2 of an icon around a widget, are written out in
 * several of these functions and have to change together.
 */
#include "dock/view/DockLayout.h"

#include "dock/model/DockStore.h"
#include "model/DockApplication.h"
#include "model/DockItemConfiguration.h"
#include "model/SystemSettingsAction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvick {

void DockHasher::bytes(const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // The xor comes before the multiplication, as in FNV-1a, so the order of the bytes affects
        // the result.
        m_state ^= p[i];
        m_state *= 1099511628211ull;
    }
}

void DockHasher::text(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // The length goes in first so that neighbouring texts cannot run together: "ab" then "c" feeds
    // other bytes than "a" then "bc".
    integer(utf8.size());
    bytes(utf8.constData(), std::size_t(utf8.size()));
}

void DockHasher::number(double value)
{
    if (value == 0)
        value = 0; // both zeros hash alike
    // The raw bytes are hashed, so values that differ only by a rounding error count as different.
    bytes(&value, sizeof value);
}

DockLayoutInput DockLayoutInput::from(const DockStore& store, double iconSize, DockPosition position)
{
    DockLayoutInput input;
    input.iconSize = iconSize;
    input.position = position;
    input.recentCount = store.recentCount();
    input.clipboardShown = store.extraItemCount() > 0;
    input.applications.reserve(store.applications().size());
    for (const DockApplication& application : store.applications()) {
        DockLayoutItem item;
        item.id = application.id;
        item.url = application.url;
        item.spacer = spacerKindFromURL(application.url);
        // A spacer is known from its URL alone. Only other items are asked for a widget kind, so
        // an item is never both.
        if (!item.spacer) {
            item.widget = store.widgetKind(application);
            if (item.widget) {
                const DockItemConfiguration configuration = store.itemConfiguration(application);
                item.widgetUnits = widthUnits(*item.widget, configuration);
                if (*item.widget == DockWidgetKind::finder) {
                    // No folder list gives a single 0 byte, while a list gives a 1 byte and its
                    // size, so an empty list and an unset one lead to different keys.
                    if (configuration.finderFolders) {
                        item.widgetKeyExtra.append(char(1));
                        item.widgetKeyExtra.append(QByteArray::number(configuration.finderFolders->size()));
                    } else {
                        item.widgetKeyExtra.append(char(0));
                    }
                } else if (*item.widget == DockWidgetKind::systemSettings) {
                    item.widgetKeyExtra.append(QByteArray::number(configuration.settingsActions.size()));
                    // The 0 byte closes each name, so two actions in a row cannot read as one
                    // longer name.
                    for (SystemSettingsAction action : configuration.settingsActions)
                        item.widgetKeyExtra.append(rawValue(action).toUtf8()).append(char(0));
                }
            }
        }
        input.applications.append(std::move(item));
    }
    for (const DockAppFolder& folder : store.appFolders())
        input.appFolderIDs.append(folder.id);
    for (const DockShortcut& shortcut : store.shortcuts())
        input.shortcutIDs.append(shortcut.id);
    return input;
}

namespace DockLayout {

// The key covers the applications in their order. Icon size, position, recent count, folders and
// shortcuts do not enter it, so a change in those leaves the key as it was.
DockLayoutKey layoutKey(const DockLayoutInput& input)
{
    DockHasher hasher;
    DockLayoutKey result;
    for (const DockLayoutItem& item : input.applications) {
        if (item.spacer) {
            // contentSize counts each item as one full tile; a small spacer takes half of one,
            // hence the correction of -0.5.
            result.spacerAdjustment += *item.spacer == DockSpacerKind::small ? -0.5 : 0.0;
            hasher.text(item.id);
            continue;
        }
        hasher.text(item.id);
        if (!item.widget) {
            hasher.byte(0);
            continue;
        }
        hasher.byte(1);
        hasher.text(rawValue(*item.widget));
        // The tile itself is already counted, so only the surplus is added: a widget of 2 units
        // gives 2 + 0.2 - 1 = 1.2.
        result.widgetExtraUnits += item.widgetUnits + 0.2 - 1;
        result.showsWidget = true;
        hasher.bytes(item.widgetKeyExtra.constData(), std::size_t(item.widgetKeyExtra.size()));
    }
    result.key = hasher.finish();
    return result;
}

std::optional<Size> contentSize(const DockLayoutInput& input, const DockLayoutKey& key, bool hasRestingSize)
{
    if (!hasRestingSize)
        return std::nullopt;
    const double u = input.iconSize;
    // The one added is the trash, which stack places after all other items.
    const double n = input.itemCount() + 1;
    const double g = input.recentCount > 0 ? 2 * separatorLength : separatorLength;
    if (!input.vertical()) {
        // With itemCount 9, no corrections and an icon size of 48, this is 10 * 48 = 480 plus the
        // separators; the 28 added below is the padding of 14 at both ends.
        const double length = (n + key.spacerAdjustment + std::max(key.widgetExtraUnits, 0.0)) * u + g;
        return Size{length + 28, u + 28};
    }
    const double length = (n + key.spacerAdjustment) * (u + 8) + g + 20;
    // The widget width wins only on larger icons: at 48 it is 61.44 against 56, at 24 it is 30.72
    // against 32.
    const double width = (key.showsWidget ? std::max(u + 8, 1.28 * u) : u + 8) + 28;
    return Size{width, length};
}

namespace {

double applicationSpan(const DockLayoutInput& input, const DockLayoutItem& item)
{
    const double u = input.iconSize;
    const double base = input.vertical() ? u + 8 : u;
    if (item.spacer)
        return base * spacerSizeFactor(*item.spacer);
    if (item.widget)
        return input.vertical() ? u + 8 : (item.widgetUnits + 0.2) * u;
    return base;
}

} // namespace

DockTileSpans tileSpans(const DockLayoutInput& input)
{
    const double u = input.iconSize;
    const double base = input.vertical() ? u + 8 : u;
    DockTileSpans result;
    result.spans.reserve(std::size_t(input.itemCount() + 1));
    for (int i = 0; i < input.extraItemCount(); ++i)
        result.spans.push_back(base);
    for (const DockLayoutItem& item : input.applications)
        result.spans.push_back(applicationSpan(input, item));
    // The last one is the trash, which has a span but is not part of itemCount.
    const qsizetype rest = input.appFolderIDs.size() + input.shortcutIDs.size() + 1;
    for (qsizetype i = 0; i < rest; ++i)
        result.spans.push_back(base);
    const int extra = input.extraItemCount();
    const int count = int(input.applications.size());
    // Each entry is the index of the span that a separator stands in front of, not in rising
    // order: the one after the applications comes first, as separator 0 in stack. With 1 extra
    // item, 6 applications and 2 recent ones the list is 7, 5.
    result.separatorsBefore.push_back(extra + count);
    if (input.recentCount > 0)
        result.separatorsBefore.push_back(extra + count - input.recentCount);
    return result;
}

TileWidth applicationTileWidth(double iconSize, DockPosition position, std::optional<double> widgetUnits)
{
    const double u = iconSize;
    if (!widgetUnits)
        return {isVertical(position) ? u + 8 : u, 0};
    // On a side dock this is the thickness across the dock; stack takes the length along it from u
    // + 8.
    if (isVertical(position))
        return {1.28 * u, 0};
    // The margin is part of the width. For 2 units at 48 the width is 105.6 and the margin 9.6, of
    // which stack takes 4.8 off each end, leaving 96 for the content.
    return {*widgetUnits * u + 0.2 * u, 0.2 * u};
}

double spacerSizeFactor(DockSpacerKind kind) { return kind == DockSpacerKind::small ? 0.5 : 1.0; }

DockStackLayout stack(const DockLayoutInput& input)
{
    const double u = input.iconSize;
    const bool vertical = input.vertical();
    const double cross = u + 8;
    // Padding: 14 on the leading and trailing edges, 10 on top and bottom.
    const double alongPadding = vertical ? 10 : 14;
    const double crossPadding = vertical ? 14 : 10;
    // Settled before anything is placed, because place aligns every piece against the widest one.
    double stackCross = cross;
    for (const DockLayoutItem& item : input.applications)
        if (vertical && item.widget)
            stackCross = std::max(stackCross, 1.28 * u);

    DockStackLayout layout;
    double cursor = alongPadding;
    // A piece `length` long along the axis and `thickness` across: on a
    // bottom or top dock aligned to the screen edge within the stack's cross
    // extent, on a side dock centred in it.
    auto place = [&](double length, double thickness) {
        double crossStart = crossPadding;
        switch (input.position) {
        case DockPosition::bottom: crossStart = crossPadding + stackCross - thickness; break;
        case DockPosition::top: crossStart = crossPadding; break;
        // With a widget and an icon size of 48, stackCross is 61.44, so a plain tile 56 wide
        // starts at 14 + 2.72 = 16.72.
        case DockPosition::left:
        case DockPosition::right: crossStart = crossPadding + (stackCross - thickness) / 2; break;
        }
        const QRectF frame = vertical ? QRectF(crossStart, cursor, thickness, length)
                                      : QRectF(cursor, crossStart, length, thickness);
        // Each call moves the cursor on, so the order of the calls below is the order on the dock,
        // and a piece may be placed only once.
        cursor += length;
        return frame;
    };
    auto add = [&](DockSlot slot) { layout.pieces.push_back(std::move(slot)); };

    auto gap = [&](const std::optional<QString>& target, bool after, DockInsertion::Section section) {
        const DockInsertion insertion{target, after, section};
        // The helper is called at every possible spot and takes up room only at the one that
        // equals the insertion in full. Before one item and after its predecessor are different
        // insertions, though they lie at the same place, so no second gap opens.
        if (input.insertion != insertion)
            return;
        DockSlot slot;
        slot.kind = DockSlot::Kind::gap;
        slot.gap = insertion;
        slot.frame = vertical ? place(u, cross) : place(input.gapLength > 0 ? input.gapLength : u, cross);
        slot.content = slot.frame;
        add(slot);
    };
    auto separator = [&](int index) {
        DockSlot slot;
        slot.kind = DockSlot::Kind::separator;
        slot.index = index;
        slot.frame = place(separatorLength, cross);
        // The line: 1 point thick and u + 4 long, 2 points off a horizontal
        // dock's screen edge.
        const QRectF f = slot.frame;
        if (vertical) {
            slot.content = QRectF(f.center().x() - (u + 4) / 2, f.top() + 5, u + 4, 1);
        } else {
            const double top = input.position == DockPosition::top ? f.top() + 2 : f.bottom() - 2 - (u + 4);
            slot.content = QRectF(f.left() + 5, top, 1, u + 4);
        }
        add(slot);
    };
    auto iconTile = [&](DockSlot::Kind kind, int index, int offset) {
        DockSlot slot;
        slot.kind = kind;
        slot.index = index;
        slot.offset = offset;
        slot.frame = place(vertical ? u + 8 : u, cross);
        slot.content = slot.frame;
        add(slot);
    };

    const int extra = input.extraItemCount();
    if (input.clipboardShown)
        iconTile(DockSlot::Kind::clipboard, 0, 0);

    const int count = int(input.applications.size());
    // A recent count above the number of applications is cut down to it: 3 recent of 2
    // applications puts the separator before the first.
    const int recent = std::clamp(input.recentCount, 0, count);
    for (int i = 0; i < count; ++i) {
        if (recent > 0 && i == count - recent)
            separator(1);
        const DockLayoutItem& item = input.applications[i];
        gap(item.id, false, DockInsertion::Section::applications);
        DockSlot slot;
        // Index runs through all sections, with the clipboard in front, while offset counts within
        // the applications alone.
        slot.index = extra + i;
        slot.offset = i;
        if (item.spacer) {
            slot.kind = DockSlot::Kind::spacer;
            const double f = spacerSizeFactor(*item.spacer);
            slot.frame = vertical ? place((u + 8) * f, cross) : place(u * f, cross);
            slot.content = slot.frame;
        } else {
            slot.kind = DockSlot::Kind::application;
            const TileWidth width = applicationTileWidth(
                u, input.position, item.widget ? std::optional<double>(item.widgetUnits) : std::nullopt);
            // The item shrinks to no length only while an insertion is open. Its slot is still
            // added, so the indices of the items after it do not shift.
            slot.collapsed = input.collapsedID == item.id && input.insertion.has_value();
            if (vertical) {
                slot.frame = place(slot.collapsed ? 0 : u + 8, width.width);
                slot.content = slot.frame;
            } else {
                slot.frame = place(slot.collapsed ? 0 : width.width, cross);
                slot.content = slot.frame.adjusted(width.margin / 2, 0, -width.margin / 2, 0);
            }
        }
        add(slot);
        gap(item.id, true, DockInsertion::Section::applications);
    }
    // An insertion without a target stands for the end of the section, which also gives an empty
    // section a place to drop into.
    gap(std::nullopt, true, DockInsertion::Section::applications);
    separator(0);
    for (int j = 0; j < input.appFolderIDs.size(); ++j)
        iconTile(DockSlot::Kind::appFolder, extra + count + j, j);
    const int folders = int(input.appFolderIDs.size());
    for (int k = 0; k < input.shortcutIDs.size(); ++k) {
        gap(input.shortcutIDs[k], false, DockInsertion::Section::shortcuts);
        iconTile(DockSlot::Kind::shortcut, extra + count + folders + k, k);
        gap(input.shortcutIDs[k], true, DockInsertion::Section::shortcuts);
    }
    gap(std::nullopt, true, DockInsertion::Section::shortcuts);
    // The trash takes the index just past the last item, so hoveredItemIndex has to let itemCount
    // itself through.
    iconTile(DockSlot::Kind::trash, input.itemCount(), 0);

    const double length = cursor + alongPadding;
    const double thickness = stackCross + 2 * crossPadding;
    layout.size = vertical ? QSizeF(thickness, length) : QSizeF(length, thickness);
    return layout;
}

std::optional<double> magnificationBudget(const std::optional<Size>& contentSize, Size panelSize,
                                          double fittingScale, DockPosition position)
{
    if (!contentSize)
        return std::nullopt;
    const double length = isVertical(position) ? panelSize.height : panelSize.width;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (!(length > 0) || !(fittingScale > 0))
        return std::nullopt;
    return (length - 24) / fittingScale - (isVertical(position) ? contentSize->height : contentSize->width);
}

double iconRenderZoom(const DockPreferences& preferences)
{
    return preferences.magnification ? preferences.magnificationScale : 1.0;
}

// The first application with the dragged URL decides the length; a URL that none of them has opens
// a gap of one icon. A widget counts without its margin, so 2 units at 48 give 96.
double insertionGapLength(const DockLayoutInput& input, const std::optional<QUrl>& dragged)
{
    const double u = input.iconSize;
    if (!dragged || input.vertical())
        return u;
    for (const DockLayoutItem& item : input.applications) {
        if (item.url != *dragged)
            continue;
        if (item.widget)
            return item.widgetUnits * u;
        if (item.spacer)
            return spacerSizeFactor(*item.spacer) * u;
        return u;
    }
    return u;
}

// Only the distance from the dock's own screen edge is tested, not the position along it.
Reach pointerInReach(Point point, Size panelSize, DockPosition position, double iconSize, bool verticalWidget,
                     bool waveShowing, double magnificationScale, double fittingScale)
{
    const double base = isVertical(position) && verticalWidget ? 1.28 * iconSize : iconSize;
    // A showing wave deepens the reach, so the pointer has to come nearer to enter than to stay.
    // With icon size 48, magnification 2 and fitting scale 1 the depth is 48 + 28 + 12 = 88 at
    // rest and 136 with the wave.
    const double extra = waveShowing ? base * (magnificationScale - 1) : 0.0;
    const double depth = (base + extra + 28) * fittingScale + 12;
    bool inside = false;
    switch (position) {
    case DockPosition::bottom: inside = point.y >= panelSize.height - depth; break;
    case DockPosition::right: inside = point.x >= panelSize.width - depth; break;
    case DockPosition::top: inside = point.y <= depth; break;
    case DockPosition::left: inside = point.x <= depth; break;
    }
    return {depth, inside};
}

std::optional<int> hoveredItemIndex(std::optional<double> position, bool widgetTransitionActive, int itemCount)
{
    if (!position || widgetTransitionActive)
        return std::nullopt;
    const double rounded = std::round(*position); // halves away from zero
    // Tested before the conversion, so a position far out of range is never cast to int. With
    // itemCount 9, positions from above -0.5 to below 9.5 are accepted, and 9 is the trash.
    if (rounded < 0 || rounded >= itemCount + 1)
        return std::nullopt;
    return int(rounded);
}

} // namespace DockLayout

} // namespace morvick
