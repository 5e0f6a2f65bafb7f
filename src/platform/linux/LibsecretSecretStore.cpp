/*
 * Keeps secrets in the desktop's keyring through libsecret's blocking calls. Each operation takes
 * the store's mutex, gets its own reference to the shared service proxy, and looks items up by a
 * schema and a table holding the service and account names. Errors from GLib are folded into the
 * few codes of SecretStore, so callers can tell a missing keyring from a locked one or another
 * failure. An exported C function at the end creates the store.
 */
#include "platform/linux/LibsecretSecretStore.h"
#include "platform/linux/ModuleEntries.h"

#include <QCoreApplication>
#include <QMutexLocker>

// GLib's headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

namespace morvick {

namespace {

const SecretSchema& schema()
{
    // The entry with a null name ends the attribute list. Both attributes are strings, matching
    // the table that attributes() builds; a name changed in one place must change in the other.
    static const SecretSchema schema = {
        "app.morvick.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return schema;
}

struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

// The table frees its keys and values with g_free, so each one put in must be a GLib copy. The
// g_strdup of the values is also needed because the toUtf8() temporaries die at the end of their
// statement.
Attributes attributes(const QString& service, const QString& account)
{
    Attributes table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(table.get(), g_strdup("service"), g_strdup(service.toUtf8().constData()));
    g_hash_table_insert(table.get(), g_strdup("account"), g_strdup(account.toUtf8().constData()));
    return table;
}

// A keyring that is not there (no bus, nobody owns the name and none can be
// started) tells apart from one that answered with a refusal.
std::unexpected<Error> failure(GError* error, SecretStore::ErrorCode otherwise)
{
    // Takes ownership of `error`, which may be null; `otherwise` is the code used when the error
    // fits none of the cases below. The message is copied into `detail` first, since the error is
    // freed before the text is built.
    SecretStore::ErrorCode code = otherwise;
    QString detail = error && error->message ? QString::fromUtf8(error->message) : QString();
    if (error
        && (error->domain == G_IO_ERROR
            || (error->domain == G_DBUS_ERROR
                && (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER
                    || error->code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND
                    || error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED || error->code == G_DBUS_ERROR_NO_SERVER
                    || error->code == G_DBUS_ERROR_DISCONNECTED || error->code == G_DBUS_ERROR_FILE_NOT_FOUND))))
        code = SecretStore::Unavailable;
    if (error && error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED)
        code = SecretStore::Refused;
    if (error)
        g_error_free(error);
    if (code == SecretStore::Unavailable)
        return secretStoreError(code, QCoreApplication::translate("SecretStore", "No keyring is running."));
    if (code == SecretStore::Refused)
        return secretStoreError(code, QCoreApplication::translate("SecretStore", "The keyring is locked."));
    return secretStoreError(code, QCoreApplication::translate("SecretStore", "The keyring failed: %1").arg(detail));
}

// The session bus's keyring, shared by every store; a failure to reach it is
// not kept, so a keyring that starts later is found.
struct ServiceRef {
    // An owned reference, dropped when the calling operation returns, on its early returns too.
    SecretService* proxy = nullptr;
    ~ServiceRef()
    {
        if (proxy)
            g_object_unref(proxy);
    }
};

// None when connected.
std::optional<std::unexpected<Error>> connectService(ServiceRef& service)
{
    GError* error = nullptr;
    // The session is opened along with the connection, since secrets travel to and from the
    // keyring through it.
    service.proxy = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (service.proxy) {
        // GLib would end the whole program when the bus it shares goes away.
        g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(service.proxy)), FALSE);
        return std::nullopt;
    }
    return failure(error, SecretStore::Unavailable);
}

} // namespace

LibsecretSecretStore::LibsecretSecretStore() = default;

LibsecretSecretStore::~LibsecretSecretStore() = default;

// Drops libsecret's shared proxy only; an operation under way still holds its own reference
// through ServiceRef.
void LibsecretSecretStore::disconnect() { secret_service_disconnect(); }

Result<QByteArray> LibsecretSecretStore::find(const QString& serviceName, const QString& account) const
{
    // Declared before the proxy reference, so the reference is released while the mutex is still
    // held.
    QMutexLocker lock(&m_mutex);
    ServiceRef connected;
    if (auto failed = connectService(connected))
        return *failed;
    GError* error = nullptr;
    // No unlocking: a locked item comes back without its secret.
    GList* items = secret_service_search_sync(connected.proxy, &schema(),
                                              attributes(serviceName, account).get(), SECRET_SEARCH_LOAD_SECRETS,
                                              nullptr, &error);
    // Looked at before the list, because a failed search also gives a null list and would
    // otherwise pass for a secret that does not exist.
    if (error)
        return failure(error, Failed);
    if (!items)
        return secretStoreError(NotFound, QCoreApplication::translate("SecretStore", "The keyring holds no such secret."));
    // Without the flag asking for all matches, the search gives one item at most, so the head of
    // the list is the whole answer.
    SecretItem* item = SECRET_ITEM(items->data);
    // Starts as a refusal and is replaced only once a secret has been read, so an unlocked item
    // that carries no secret value is refused as well.
    Result<QByteArray> result
        = secretStoreError(Refused, QCoreApplication::translate("SecretStore", "The keyring is locked."));
    if (!secret_item_get_locked(item)) {
        if (SecretValue* value = secret_item_get_secret(item)) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            // A deep copy, needed because the bytes belong to `value`, released next. Passing the
            // length keeps secrets that contain zero bytes whole.
            result = QByteArray(bytes, qsizetype(length));
            secret_value_unref(value);
        }
    }
    // Frees the list and the items in it; `result` holds its own bytes by now.
    g_list_free_full(items, g_object_unref);
    return result;
}

Status LibsecretSecretStore::add(const QString& serviceName, const QString& account, const QByteArray& secret,
                                 const QString& label)
{
    QMutexLocker lock(&m_mutex);
    ServiceRef connected;
    if (auto failed = connectService(connected))
        return *failed;
    // libsecret copies the bytes, so `secret` need not outlive the call; the value itself is
    // released below whether or not storing worked.
    SecretValue* value = secret_value_new(secret.constData(), secret.size(), "application/octet-stream");
    GError* error = nullptr;
    // An item with the same service and account in that collection is updated, so adding twice
    // replaces the secret instead of leaving two.
    const gboolean stored = secret_service_store_sync(connected.proxy, &schema(),
                                                      attributes(serviceName, account).get(), SECRET_COLLECTION_DEFAULT,
                                                      label.toUtf8().constData(), value, nullptr, &error);
    secret_value_unref(value);
    if (!stored)
        return failure(error, Failed);
    return {};
}

Status LibsecretSecretStore::remove(const QString& serviceName, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    ServiceRef connected;
    if (auto failed = connectService(connected))
        return *failed;
    GError* error = nullptr;
    // The returned flag is left aside: false without an error means nothing matched, so removing
    // an absent secret succeeds.
    secret_service_clear_sync(connected.proxy, &schema(), attributes(serviceName, account).get(), nullptr,
                              &error);
    if (error)
        return failure(error, Failed);
    return {};
}

} // namespace morvick

// C linkage keeps the symbol's name plain, so it can be looked up by that name at run time. The
// assertion stops the build if the signature drifts from the type callers use, and nothing here
// keeps the pointer, so the caller owns the store.
extern "C" Q_DECL_EXPORT morvick::SecretStore* morvick_open_keyring()
{
    static_assert(std::is_same_v<decltype(morvick_open_keyring), morvick::modules::OpenKeyring>);
    return new morvick::LibsecretSecretStore();
}
