#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace morvick {

// A value that a script answers: null, missing value, a boolean, an integer, a
// real, text, a list, a record (keys in the order given) or raw data.
class ScriptDescriptor {
public:
    enum class Type { null, missingValue, boolean, integer, real, text, list, record, data };

    ScriptDescriptor() = default;

    static ScriptDescriptor missingValue();
    static ScriptDescriptor boolean(bool value);
    static ScriptDescriptor integer(qint64 value);
    static ScriptDescriptor real(double value);
    static ScriptDescriptor text(QString value);
    static ScriptDescriptor list(QList<ScriptDescriptor> items);
    static ScriptDescriptor record(QList<std::pair<QString, ScriptDescriptor>> fields);
    static ScriptDescriptor data(QByteArray bytes, QString typeCode = {});

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::null; }
    bool isMissingValue() const { return m_type == Type::missingValue; }
    bool isList() const { return m_type == Type::list; }
    bool isRecord() const { return m_type == Type::record; }

    // Coercions in the manner of the script language. Text comes from text and
    // numbers; numbers from numbers and numeric text; booleans from booleans,
    // the integers 0 and 1 and the texts "true"/"false". Anything else is none.
    std::optional<QString> stringValue() const;
    std::optional<double> doubleValue() const;
    std::optional<qint64> integerValue() const;
    // Like integerValue, but none outside the 32-bit range; reals are truncated.
    std::optional<qint32> int32Value() const;
    std::optional<bool> booleanValue() const;
    std::optional<QByteArray> dataValue() const;
    QString dataType() const { return m_type == Type::data ? m_text : QString(); }

    // Items of a list (or field values of a record), 1-based as in scripts; a
    // position beyond the end reads as a null descriptor.
    int count() const { return int(m_items.size()); }
    const ScriptDescriptor& item(int oneBasedIndex) const;
    const QList<ScriptDescriptor>& items() const { return m_items; }
    QStringList keys() const { return m_type == Type::record ? m_keys : QStringList(); }
    // A record's field by key; null when absent or not a record.
    const ScriptDescriptor& field(const QString& key) const;

    // A script-language rendering, for logs and test failures.
    QString toString() const;

    bool operator==(const ScriptDescriptor& other) const;

private:
    explicit ScriptDescriptor(Type type) : m_type(type) {}

    Type m_type = Type::null;
    bool m_bool = false;
    qint64 m_integer = 0;
    double m_real = 0.0;
    QString m_text; // text, or the data's type code
    QByteArray m_data;
    QList<ScriptDescriptor> m_items;
    QStringList m_keys;
};

// A script that compiled, ready to run any number of times.
class CompiledScript {
public:
    CompiledScript() = default;
    CompiledScript(QString source, std::shared_ptr<const void> payload)
        : m_source(std::move(source)), m_payload(std::move(payload))
    {
    }

    const QString& source() const { return m_source; }
    bool isValid() const { return m_payload != nullptr; }
    // What the host made of the source; only the host that compiled it reads it.
    const std::shared_ptr<const void>& payload() const { return m_payload; }

private:
    QString m_source;
    std::shared_ptr<const void> m_payload;
};

// Runs scripts that drive other applications. Failures are errors of the domain
// "Morvick.ScriptHost" whose code is the script error number and whose message
// is the script error message. Blocking: call it from a worker.
class ScriptHost {
public:
    static constexpr const char* errorDomain = "Morvick.ScriptHost";
    // Given to an error that came without a number / without a message.
    static constexpr int unknownErrorNumber = -1;
    static constexpr const char* unknownErrorMessage = "Automation failed";
    // That message in the interface language.
    static QString unknownErrorText();

    // Error numbers callers single out.
    enum ErrorNumber {
        userCanceled = -128,
        applicationNotRunning = -600,
        eventTimedOut = -1712,
        objectNotFound = -1728,
        eventNotPermitted = -1743,
        syntaxError = -2740,
        expectedButFound = -2741,
    };

    virtual ~ScriptHost();

    virtual Result<CompiledScript> compile(const QString& source) = 0;
    virtual Result<ScriptDescriptor> execute(const CompiledScript& script) = 0;

    // A script error as the rest of the program sees it.
    static Error scriptError(std::optional<int> number, std::optional<QString> message);
    static bool isScriptError(const Error& error) { return error.domain == QLatin1String(errorDomain); }

    // Text as a string literal of the script language: backslashes doubled,
    // then double quotes, line feeds and carriage returns escaped, in quotes.
    static QString stringLiteral(const QString& text);
};

} // namespace morvick
