/*
 * Shows one application's folder list as rows with buttons to reorder, remove, add and restore.
 * The store holds the list: each edit reads it there, writes the changed one back and calls
 * rebuild(), which draws the rows from what the store then answers. m_shown remembers the list
 * last drawn, so a rebuild without a change costs little. Changes made elsewhere arrive through
 * the store's signal and lead to the same rebuild.
 */
#include "integrations/files/ui/FinderFolderEditor.h"

#include "dock/model/DockStore.h"
#include "integrations/files/FinderFolders.h"
#include "integrations/files/ui/FoldersTile.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace morvick {

namespace {

constexpr int folderIconSide = 22;

QLabel* folderEditorCaption(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(dockCardFont(11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

FinderFolderEditor::FinderFolderEditor(DockStore& store, DockApplication application, QWidget* parent)
    : QWidget(parent), m_store(store), m_application(std::move(application))
{
    const QColor secondary = DockCardEnvironment::of(parent).secondary();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The rows have a container of their own, so rebuild() can empty its layout without touching
    // the buttons and the caption below.
    m_rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    column->addWidget(m_rows);

    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add Folder…"), this);
    m_add->setFlat(true);
    m_add->setFont(dockCardFont(11));
    connect(m_add, &QPushButton::clicked, this, &FinderFolderEditor::chooseFolders);
    buttons->addWidget(m_add);
    buttons->addStretch(1);
    m_restore = new QPushButton(tr("Restore Defaults"), this);
    m_restore->setFlat(true);
    m_restore->setFont(dockCardFont(11));
    connect(m_restore, &QPushButton::clicked, this, &FinderFolderEditor::restoreDefaults);
    buttons->addWidget(m_restore);
    column->addLayout(buttons);
    //: Folders widget limit
    column->addWidget(folderEditorCaption(tr("Up to %1 folders.").arg(maximumFinderFolders), secondary, this));

    // The rows follow the store, whoever changed its list.
    QPointer<FinderFolderEditor> self(this);
    // The store's signal can also tell of other changes, so the lists are compared first. The
    // rebuild is queued to run outside the store's notification; if an edit made here has already
    // redrawn the rows by then, it returns early.
    connect(&m_store, &Observable::changed, this, [self] {
        if (self && self->m_store.finderFolders(self->m_application) != self->m_shown)
            QMetaObject::invokeMethod(self, &FinderFolderEditor::rebuild, Qt::QueuedConnection);
    });
    rebuild();
}

void FinderFolderEditor::rebuild()
{
    const QList<QUrl> folders = m_store.finderFolders(m_application);
    // The count lets the first call through even when the store's list equals the initial m_shown.
    if (folders == m_shown && m_rowsLayout->count() > 0)
        return;
    m_shown = folders;
    // Rows go later: this may run from a click on one of them.
    while (m_rowsLayout->count() > 0) {
        QLayoutItem* item = m_rowsLayout->takeAt(0);
        if (QWidget* row = item->widget()) {
            // Deletion waits for the event loop, so the old row is hidden at once; rowButton()
            // also relies on this to tell old rows from new ones.
            row->hide();
            row->deleteLater();
        }
        // takeAt() gives up the layout item, which has to be deleted here; deleting it does not
        // delete the row widget.
        delete item;
    }
    const QColor secondary = DockCardEnvironment::of(this).secondary();
    const QString home = m_store.homeFolder();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const int index = int(i);
        const FoldersTile::Entry entry = FoldersTile::entry(folders[i], m_store.images(), home);
        auto* row = new QWidget(m_rows);
        // rowButton() finds a row by this number.
        row->setProperty("folderRow", index);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* icon = new QLabel(row);
        icon->setFixedSize(folderIconSide, folderIconSide);
        if (!entry.icon.isNull()) {
            const qreal dpr = devicePixelRatioF();
            // Scaled to device pixels to stay sharp: at a ratio of 2 the picture fits 44 by 44
            // pixels and still takes up 22 by 22 in the label.
            QPixmap pixmap = QPixmap::fromImage(entry.icon.scaled(QSize(folderIconSide, folderIconSide) * dpr,
                                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(dpr);
            icon->setPixmap(pixmap);
        } else {
            icon->setPixmap(dockCardSymbolPixmap(QStringLiteral("folder"), 16, secondary, this));
        }
        icon->setAlignment(Qt::AlignCenter);
        line->addWidget(icon);
        auto* name = new QLabel(entry.name, row);
        // A folder name that looks like markup is shown as it is spelled.
        name->setTextFormat(Qt::PlainText);
        name->setToolTip(QDir::toNativeSeparators(QDir::cleanPath(folders[i].toLocalFile())));
        line->addWidget(name);
        line->addStretch(1);
        line->addSpacing(4);
        // Each button belongs to its row and goes with it. The title serves as tooltip and as
        // accessible name, and rowButton() matches the latter.
        auto button = [&](const char* symbol, const QString& title, bool enabled, auto run) {
            auto* b = new QToolButton(row);
            b->setAutoRaise(true);
            b->setIcon(QIcon(dockCardSymbolPixmap(QString::fromLatin1(symbol), 12, secondary, this)));
            b->setToolTip(title);
            b->setAccessibleName(title);
            b->setEnabled(enabled);
            connect(b, &QToolButton::clicked, this, run);
            line->addWidget(b);
        };
        // The index is fixed when the row is built, so the rows must be redrawn after every change
        // of order. With three folders, row 0 cannot move up and row 2 cannot move down.
        button("chevron.up", tr("Move Up"), i > 0, [this, index] { moveFolder(index, -1); });
        button("chevron.down", tr("Move Down"), i + 1 < folders.size(), [this, index] { moveFolder(index, 1); });
        // The last remaining folder cannot be removed with its button, so these buttons never
        // empty the list.
        button("minus.circle", tr("Remove Folder"), folders.size() > 1, [this, index] { removeFolder(index); });
        m_rowsLayout->addWidget(row);
    }
    m_add->setEnabled(folders.size() < maximumFinderFolders);
    // The comparison includes the order: the default folders in another order can still be
    // restored.
    m_restore->setEnabled(folders != defaultFinderFolders(m_store.files()));
}

// The title must be the translated text the button was made with. Null when no standing row has
// such a button.
QToolButton* FinderFolderEditor::rowButton(int row, const QString& title) const
{
    for (QToolButton* button : m_rows->findChildren<QToolButton*>()) {
        // Rows replaced by rebuild() remain children until they are deleted and carry the same
        // numbers, so hidden ones are passed over.
        if (button->parentWidget()->property("folderRow").toInt() == row && button->accessibleName() == title
            && !button->parentWidget()->isHidden())
            return button;
    }
    return nullptr;
}

// An offset of -1 moves the folder up, 1 moves it down. The direct rebuild shows the result
// without waiting for the queued one, and does nothing if the list stayed the same.
void FinderFolderEditor::moveFolder(int index, int offset)
{
    m_store.setFinderFolders(m_application, moveFinderFolder(index, offset, m_store.finderFolders(m_application)));
    rebuild();
}

void FinderFolderEditor::removeFolder(int index)
{
    m_store.setFinderFolders(m_application, removeFinderFolder(index, m_store.finderFolders(m_application)));
    rebuild();
}

void FinderFolderEditor::restoreDefaults()
{
    m_store.setFinderFolders(m_application, defaultFinderFolders(m_store.files()));
    rebuild();
}

// New folders go after the present ones. The rows then show the list the store answers, not the
// one passed in.
void FinderFolderEditor::addFolders(const QList<QUrl>& folders)
{
    if (folders.isEmpty())
        return;
    m_store.setFinderFolders(m_application, m_store.finderFolders(m_application) + folders);
    rebuild();
}

void FinderFolderEditor::chooseFolders()
{
    // A second click while the picker is open brings it forward instead of opening another.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    const QString home = m_store.homeFolder();
    auto* dialog = new QFileDialog(window(), tr("Add Folder…"), home);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    // Qt's own dialog: the desktop's may not let several folders be chosen.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    //: Folder picker button
    dialog->setLabelText(QFileDialog::Accept, tr("Add"));
    QList<QUrl> places{QUrl::fromLocalFile(home)};
    for (const OfferedFolder& offered : offeredFinderFolders(home, userConfigFolder(home)))
        places.append(offered.url);
    dialog->setSidebarUrls(places);
    // Directory mode selects a single folder, and QFileDialog has no public option for several, so
    // the selection mode is set on its inner file views, found by object name. This needs Qt's own
    // dialog, as a native one has no such child views. The sidebar is left alone.
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
        if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // The dialog belongs to the window, not to this editor, and may outlive it.
    QPointer<FinderFolderEditor> self(this);
    connect(dialog, &QFileDialog::accepted, this, [self, dialog] {
        if (!self)
            return;
        QList<QUrl> chosen;
        for (const QString& path : dialog->selectedFiles())
            chosen.append(QUrl::fromLocalFile(path));
        self->addFolders(chosen);
    });
    m_dialog = dialog;
    // open() returns at once; the choice arrives through accepted, and cancelling leaves the store
    // untouched.
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace morvick
