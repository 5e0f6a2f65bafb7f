#include "DockViewFixture.h"
#include "dock/view/DockTileFieldEditor.h"
#include "integrations/calculator/CalculatorSession.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

using namespace morvick;
using namespace morvick::test;

namespace {

// A dock whose one pinned application shows a tile with a text field.
class FieldEditingFixture : public DockViewFixture {
protected:
    DockView& fieldDock(const QString& bundle, const QString& name, DockWidgetKind kind, bool magnifies = false)
    {
        world.pin({world.install(bundle, name)});
        world.makeStore();
        DockPreferences preferences = world.store->preferences();
        preferences.animationsEnabled = false;
        preferences.magnification = magnifies;
        preferences.magnificationScale = 2;
        world.store->setPreferences(preferences);
        DockView& dock = makeView();
        dock.move(0, 400);
        dock.show();
        world.store->setWidget(world.application(bundle), kind);
        world.scheduler.advance(DockView::dockSpringDuration);
        tick(60);
        settle();
        key = QStringLiteral("app:") + bundle;
        return dock;
    }

    void clickAt(DockView& dock, QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, dock.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&dock, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, dock.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(&dock, &release);
    }
    QRectF field(const DockView& dock) const
    {
        const auto drawn = dock.drawnTextField(at(key));
        return drawn ? drawn->rect : QRectF();
    }
    QWidget* editor(const DockView& dock) const
    {
        return dock.fieldEditor() ? dock.fieldEditor()->widget() : nullptr;
    }
    static void focusIn(QWidget* widget)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(widget, &in);
    }
    QString value() const { return at(key).face.widget->live->accessibilityValue(); }

    QString key;
};

} // namespace

// A click on the calculator tile's expression lays an editor over it; what is
// typed there is the shared expression (kept as the item's note), Return
// evaluates, an edit past the length limit is refused, and Escape ends it.
TEST_F(FieldEditingFixture, TheCalculatorTilesFieldEditsTheExpressionAndReturnEvaluates)
{
    DockView& dock = fieldDock(QStringLiteral("org.example.calc"), QStringLiteral("Calculator"), DockWidgetKind::calculator);
    CalculatorSession& session = world.store->calculator();
    const QRectF rect = field(dock);
    ASSERT_FALSE(rect.isEmpty());

    clickAt(dock, rect.center());
    auto* line = qobject_cast<QLineEdit*>(editor(dock));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->geometry(), rect.adjusted(-2, 0, 2, 0).toAlignedRect());
    EXPECT_TRUE(at(key).face.widget->editingField) << "the face leaves the field to the editor";

    QTest::keyClicks(line, QStringLiteral("2+3*4"));
    EXPECT_EQ(session.expression(), "2+3*4");
    EXPECT_EQ(world.store->noteDrafts().value(world.application(QStringLiteral("org.example.calc")).id), "2+3*4");
    EXPECT_EQ(value(), "2+3*4 = 14");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(session.expression(), "14");
    EXPECT_EQ(line->text(), "14") << "the editor shows what the session holds";

    const QString longest(256, u'1');
    ASSERT_TRUE(session.edit(longest));
    EXPECT_EQ(line->text(), longest);
    QTest::keyClick(line, Qt::Key_2);
    EXPECT_EQ(session.expression(), longest) << "a 257th character is refused";
    EXPECT_EQ(line->text(), longest);

    QTest::keyClick(line, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(dock.fieldEditor());
    EXPECT_FALSE(at(key).face.widget->editingField);
    EXPECT_EQ(session.expression(), longest);
}

// On a magnified tile the note's editor stands on the field as drawn and
// follows it back to rest; it marks the panel as editing while it has the
// keyboard, keeps its own text over the card's while focused, and ends with
// a press elsewhere on the dock.
TEST_F(FieldEditingFixture, TheNoteFieldFollowsTheMagnifiedTileAndEndsOnAPressElsewhere)
{
    DockView& dock = fieldDock(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"), DockWidgetKind::note, true);
    const QRectF resting = field(dock);
    const QPointF over = at(key).frame.center();
    mouse = {over.x(), 1080 - over.y()};
    hover.send(HoverPhase::at(Point::fromQPointF(over)));
    tick(30);
    const QRectF magnified = field(dock);
    ASSERT_GT(magnified.width(), resting.width() * 1.2) << "the tile is drawn larger: scale " << at(key).scale;

    // (The panel carries a click on the enlarged field to where it rests.)
    ASSERT_TRUE(dock.beginFieldEditing(key));
    auto* lines = qobject_cast<QPlainTextEdit*>(editor(dock));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->geometry(), magnified.toAlignedRect());
    focusIn(lines);
    EXPECT_TRUE(interaction.isEditing());

    QTest::keyClicks(lines, QStringLiteral("Buy milk"));
    QTest::keyClick(lines, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(lines, QStringLiteral("eggs"));
    const DockApplication notes = world.application(QStringLiteral("com.apple.Notes"));
    EXPECT_EQ(world.store->itemConfiguration(notes).note, "Buy milk\neggs");
    const int saves = world.persistence.saves.value("configurations");
    QTest::keyClick(lines, Qt::Key_Return);
    EXPECT_EQ(world.persistence.saves.value("configurations"), saves + 1) << "Return keeps the draft at once";
    EXPECT_EQ(lines->toPlainText(), "Buy milk\neggs") << "and breaks no line";

    world.store->setNote(notes, QStringLiteral("from the card"), false);
    EXPECT_EQ(lines->toPlainText(), "Buy milk\neggs") << "the focused field keeps its own text";

    hover.send(HoverPhase::ended());
    tick(60);
    EXPECT_LT(field(dock).width(), magnified.width()) << "back at rest";
    EXPECT_EQ(lines->geometry(), field(dock).toAlignedRect()) << "with its tile";

    clickAt(dock, QPointF(at(key).frame.right() + 40, at(key).frame.center().y()));
    settle();
    EXPECT_FALSE(dock.fieldEditor());
    EXPECT_FALSE(interaction.isEditing());
}

// A tile that goes while its field is edited takes the editor with it.
TEST_F(FieldEditingFixture, TheEditorGoesWithItsTile)
{
    DockView& dock = fieldDock(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"), DockWidgetKind::note);
    ASSERT_TRUE(dock.beginFieldEditing(key));
    focusIn(editor(dock));
    QTest::keyClicks(editor(dock), QStringLiteral("draft"));
    const DockApplication notes = world.application(QStringLiteral("com.apple.Notes"));
    world.store->setWidget(notes, std::nullopt);
    settle();
    EXPECT_FALSE(dock.fieldEditor());
    EXPECT_FALSE(interaction.isEditing());
    EXPECT_EQ(world.store->itemConfiguration(notes).note, "draft");
    EXPECT_FALSE(dock.beginFieldEditing(key)) << "an icon has no field";
}

// The editor covers part of its tile, so the dock sees no moves there of its
// own: the editor hands them on, and the magnification follows a pointer
// that comes to rest over the editor of either kind of field.
namespace {

struct EditorHoverCase {
    const char* bundle;
    const char* name;
    DockWidgetKind kind;
};

class EditorHoverFixture : public FieldEditingFixture, public ::testing::WithParamInterface<EditorHoverCase> { };

} // namespace

TEST_P(EditorHoverFixture, MagnificationFollowsThePointerOverTheEditor)
{
    const EditorHoverCase& row = GetParam();
    DockView& dock = fieldDock(QString::fromLatin1(row.bundle), QString::fromLatin1(row.name), row.kind, true);
    const QRectF resting = field(dock);
    ASSERT_TRUE(dock.beginFieldEditing(key));
    QWidget* widget = editor(dock);
    ASSERT_TRUE(widget);
    auto* lines = qobject_cast<QPlainTextEdit*>(widget);
    // A wrapping editor's text area is its viewport: the moves land there.
    QWidget* target = lines ? lines->viewport() : widget;
    EXPECT_TRUE(target->hasMouseTracking()) << "moves come without a button held";

    const QPointF inTarget = QRectF(target->rect()).center();
    const QPointF onDock = target->mapTo(&dock, inTarget);
    mouse = {onDock.x(), 1080 - onDock.y()};
    QMouseEvent move(QEvent::MouseMove, inTarget, target->mapToGlobal(inTarget), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(target, &move);
    tick(30);
    EXPECT_GT(field(dock).width(), resting.width() * 1.2) << "the tile under the editor is magnified";
    EXPECT_EQ(widget->geometry(), (lines ? field(dock) : field(dock).adjusted(-2, 0, 2, 0)).toAlignedRect())
        << "and the editor stays on its field";
}

INSTANTIATE_TEST_SUITE_P(BothFields, EditorHoverFixture,
                         ::testing::Values(EditorHoverCase{"org.example.calc", "Calculator", DockWidgetKind::calculator},
                                           EditorHoverCase{"com.apple.Notes", "Notes", DockWidgetKind::note}),
                         [](const ::testing::TestParamInfo<EditorHoverCase>& info) { return std::string(info.param.name); });
