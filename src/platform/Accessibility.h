#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <memory>
#include <variant>

namespace morvick {

// What an accessibility call answers besides a value. The numbers are the ones
// other applications and logs use, so callers may compare codes they receive.
enum class AXError : int {
    success = 0,
    failure = -25200,
    illegalArgument = -25201,
    invalidElement = -25202,
    invalidObserver = -25203,
    cannotComplete = -25204, // the application did not answer within the messaging time-out
    attributeUnsupported = -25205,
    actionUnsupported = -25206,
    notificationUnsupported = -25207,
    notImplemented = -25208,
    notificationAlreadyRegistered = -25209,
    notificationNotRegistered = -25210,
    apiDisabled = -25211, // this process is not trusted for accessibility
    noValue = -25212,
};

QString toString(AXError error);

template <class T>
using AXResult = std::expected<T, AXError>;
using AXStatus = std::expected<void, AXError>;

inline std::unexpected<AXError> axFail(AXError error) { return std::unexpected<AXError>(error); }

// A handle on one user-interface element of another process. Copies are the
// same element: equality and hashing follow identity, never content.
class AXElement {
public:
    enum class Kind : quint8 { invalid, systemWide, application, node };

    AXElement() = default;
    static AXElement systemWide() { return AXElement(Kind::systemWide, 0, 0); }
    static AXElement application(int pid) { return AXElement(Kind::application, pid, 0); }
    // For backends: an element inside `pid` that the backend knows as `id`.
    static AXElement node(int pid, quint64 id) { return AXElement(Kind::node, pid, id); }

    Kind kind() const { return m_kind; }
    bool isValid() const { return m_kind != Kind::invalid; }
    bool isSystemWide() const { return m_kind == Kind::systemWide; }
    bool isApplication() const { return m_kind == Kind::application; }
    int pid() const { return m_pid; }
    quint64 id() const { return m_id; }

    bool operator==(const AXElement&) const = default;

private:
    AXElement(Kind kind, int pid, quint64 id) : m_kind(kind), m_pid(pid), m_id(id) {}

    Kind m_kind = Kind::invalid;
    int m_pid = 0;
    quint64 m_id = 0;
};

size_t qHash(const AXElement& element, size_t seed = 0) noexcept;

// The value of an attribute: one of the few shapes accessibility deals in.
// Numbers are doubles; a null value stands for "present but empty".
class AXValue {
public:
    using Storage = std::variant<std::monostate, QString, double, bool, QPointF, QSizeF, QRectF, QUrl, AXElement,
                                 QList<AXElement>>;

    AXValue() = default;
    AXValue(const QString& text) : m_storage(text) {}
    AXValue(const char* text) : m_storage(QString::fromUtf8(text)) {}
    AXValue(double number) : m_storage(number) {}
    AXValue(int number) : m_storage(double(number)) {}
    AXValue(bool flag) : m_storage(flag) {}
    AXValue(QPointF point) : m_storage(point) {}
    AXValue(QSizeF size) : m_storage(size) {}
    AXValue(QRectF rect) : m_storage(rect) {}
    AXValue(const QUrl& url) : m_storage(url) {}
    AXValue(const AXElement& element) : m_storage(element) {}
    AXValue(const QList<AXElement>& elements) : m_storage(elements) {}

    const Storage& storage() const { return m_storage; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_storage); }

    template <class T>
    bool holds() const
    {
        return std::holds_alternative<T>(m_storage);
    }
    // The value when it has exactly this shape; nothing is coerced.
    template <class T>
    std::optional<T> get() const
    {
        if (const T* value = std::get_if<T>(&m_storage))
            return *value;
        return std::nullopt;
    }

    std::optional<QString> text() const { return get<QString>(); }
    std::optional<double> number() const { return get<double>(); }
    std::optional<bool> flag() const { return get<bool>(); }
    std::optional<QPointF> point() const { return get<QPointF>(); }
    std::optional<QSizeF> size() const { return get<QSizeF>(); }
    std::optional<QRectF> rect() const { return get<QRectF>(); }
    std::optional<QUrl> url() const { return get<QUrl>(); }
    std::optional<AXElement> element() const { return get<AXElement>(); }
    std::optional<QList<AXElement>> elements() const { return get<QList<AXElement>>(); }

    bool operator==(const AXValue&) const = default;

private:
    Storage m_storage;
};

// Attribute, action and notification names used across the program.
namespace ax {
inline constexpr const char* role = "AXRole";
inline constexpr const char* subrole = "AXSubrole";
inline constexpr const char* title = "AXTitle";
inline constexpr const char* value = "AXValue";
inline constexpr const char* identifier = "AXIdentifier";
inline constexpr const char* description = "AXDescription";
inline constexpr const char* children = "AXChildren";
inline constexpr const char* parent = "AXParent";
inline constexpr const char* windows = "AXWindows";
inline constexpr const char* menuBar = "AXMenuBar";
inline constexpr const char* enabled = "AXEnabled";
inline constexpr const char* selected = "AXSelected";
inline constexpr const char* position = "AXPosition";
inline constexpr const char* size = "AXSize";
inline constexpr const char* minimized = "AXMinimized";
inline constexpr const char* url = "AXURL";
inline constexpr const char* statusLabel = "AXStatusLabel";
inline constexpr const char* menuItemCmdChar = "AXMenuItemCmdChar";
inline constexpr const char* menuItemCmdModifiers = "AXMenuItemCmdModifiers";
inline constexpr const char* manualAccessibility = "AXManualAccessibility";
inline constexpr const char* enhancedUserInterface = "AXEnhancedUserInterface";
inline constexpr const char* press = "AXPress";
inline constexpr const char* raise = "AXRaise";
inline constexpr const char* windowCreated = "AXWindowCreated";
inline constexpr const char* focusedWindowChanged = "AXFocusedWindowChanged";
inline constexpr const char* focusedUIElementChanged = "AXFocusedUIElementChanged";
inline constexpr const char* titleChanged = "AXTitleChanged";
inline constexpr const char* layoutChanged = "AXLayoutChanged";
inline constexpr const char* selectedChildrenChanged = "AXSelectedChildrenChanged";
inline constexpr const char* elementDestroyed = "AXUIElementDestroyed";
} // namespace ax

// Watches notifications of one process. Notifications arrive as notified() in
// the thread the observer lives in (the main thread when one exists).
class AXObserver : public QObject {
    Q_OBJECT
public:
    explicit AXObserver(int pid, QObject* parent = nullptr) : QObject(parent), m_pid(pid) {}
    ~AXObserver() override;

    int pid() const { return m_pid; }
    // Registering on the application element also hears its descendants.
    virtual AXStatus addNotification(const AXElement& element, const QString& notification) = 0;
    virtual AXStatus removeNotification(const AXElement& element, const QString& notification) = 0;

signals:
    void notified(const morvick::AXElement& element, const QString& notification);

private:
    int m_pid;
};

// Reading and driving other applications' user interfaces. Safe to call from
// any thread; every call may block up to the element's messaging time-out.
class Accessibility {
public:
    static constexpr double defaultMessagingTimeout = 6.0;

    virtual ~Accessibility();

    // Whether this process may use accessibility; with `prompt` the system may
    // ask the user (the answer is still the current one).
    virtual bool isProcessTrusted(bool prompt) = 0;

    AXElement applicationElement(int pid) const { return AXElement::application(pid); }
    AXElement systemWideElement() const { return AXElement::systemWide(); }

    virtual AXResult<AXValue> copyAttributeValue(const AXElement& element, const QString& attribute) = 0;
    virtual AXResult<QStringList> attributeNames(const AXElement& element) = 0;
    virtual AXResult<bool> isAttributeSettable(const AXElement& element, const QString& attribute) = 0;
    virtual AXStatus setAttributeValue(const AXElement& element, const QString& attribute,
                                       const AXValue& value) = 0;
    virtual AXResult<QStringList> actionNames(const AXElement& element) = 0;
    virtual AXStatus performAction(const AXElement& element, const QString& action) = 0;
    // The window-server number of a window element.
    virtual AXResult<quint32> windowNumber(const AXElement& element) = 0;
    // Seconds a call on `element` may wait for its application; on the
    // system-wide element it sets the default for every element. 0 restores
    // the default.
    virtual AXStatus setMessagingTimeout(const AXElement& element, double seconds) = 0;
    virtual AXResult<std::unique_ptr<AXObserver>> createObserver(int pid) = 0;
    // The element under a point of the screen (window-server coordinates),
    // asked with a time-out of its own that leaves every other call's alone.
    // Where the desktop cannot tell, notImplemented.
    virtual AXResult<AXElement> elementAtPosition(QPointF point, double timeout)
    {
        (void)point;
        (void)timeout;
        return axFail(AXError::notImplemented);
    }

    // Conveniences over copyAttributeValue: an error or another shape is none.
    std::optional<QString> text(const AXElement& element, const QString& attribute);
    std::optional<bool> flag(const AXElement& element, const QString& attribute);
    std::optional<AXElement> element(const AXElement& element, const QString& attribute);
    // "AXChildren"-like lists; an error or another shape is an empty list.
    QList<AXElement> elements(const AXElement& element, const QString& attribute);
};

} // namespace morvick

Q_DECLARE_METATYPE(morvick::AXElement)
