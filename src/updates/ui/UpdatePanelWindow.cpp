#include "updates/ui/UpdatePanelWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace morvick {

// Named outside an anonymous namespace so its translation context is stable.
class UpdatePanelWidget final : public QWidget {
    Q_OBJECT
public:
    explicit UpdatePanelWidget(std::function<void()> done) : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("MorvickUpdatePanel"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(28, 24, 28, 20);
        m_heading = new QLabel(this);
        QFont big = m_heading->font();
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.3);
        m_heading->setFont(big);
        m_message = new QLabel(this);
        m_message->setWordWrap(true);
        m_done = new QPushButton(this);
        m_done->setDefault(true);
        connect(m_done, &QPushButton::clicked, this, [done = std::move(done)] { done(); });
        layout->addWidget(m_heading);
        layout->addWidget(m_message);
        layout->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_done);
        layout->addLayout(row);
        resize(580, 200);
        retranslate();
    }

    void setMessage(const QString& message) { m_message->setText(message); }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(event);
    }

private:
    void retranslate()
    {
        setWindowTitle(tr("Morvick Updates"));
        m_heading->setText(tr("Software Update"));
        m_done->setText(tr("Done"));
    }

    QLabel* m_heading = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_done = nullptr;
};

namespace {

class UpdatePanelWindow final : public UpdatePanel {
public:
    UpdatePanelWindow()
        : m_widget(std::make_unique<UpdatePanelWidget>([this] {
            if (done)
                done();
        }))
    {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            m_widget->move(screen->availableGeometry().center() - m_widget->rect().center());
    }

    void present(const QString& message, bool activate) override
    {
        m_widget->setMessage(message);
        m_widget->show();
        m_widget->raise();
        if (activate)
            m_widget->activateWindow();
    }
    void orderOut() override { m_widget->hide(); }
    bool isVisible() const override { return m_widget->isVisible(); }

private:
    std::unique_ptr<UpdatePanelWidget> m_widget;
};

} // namespace

std::unique_ptr<UpdatePanel> makeUpdatePanelWindow() { return std::make_unique<UpdatePanelWindow>(); }

} // namespace morvick

#include "UpdatePanelWindow.moc"
