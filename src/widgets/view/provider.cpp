#include "widgets/view/provider.h"

#include <QHash>
#include <QWidget>

#include <unordered_map>

// What one host provides. A child of the host, so it goes with it.
class ProviderScope : public QObject
{
public:
    using Entries = std::unordered_map<std::type_index, Provider::Entry>;

    explicit ProviderScope(QWidget *host) : QObject(host), m_host(host) {}
    ~ProviderScope() override;

    Entries entries;

private:
    const QWidget *m_host;
};

namespace {

QHash<const QWidget *, ProviderScope *> &providerScopes()
{
    static QHash<const QWidget *, ProviderScope *> scopes;
    return scopes;
}

ProviderScope::Entries &rootProvisions()
{
    static ProviderScope::Entries entries;
    return entries;
}

// The object of an entry, or null when there is none or its QObject is gone.
const void *liveObject(const ProviderScope::Entries &entries, std::type_index type)
{
    const auto found = entries.find(type);
    if (found == entries.end())
        return nullptr;
    const auto &entry = found->second;
    if (entry.guarded && entry.guard.isNull())
        return nullptr;
    return entry.object;
}

} // namespace

ProviderScope::~ProviderScope()
{
    providerScopes().remove(m_host);
}

void Provider::put(QWidget *host, std::type_index type, Entry entry)
{
    if (!host) {
        if (entry.object)
            rootProvisions()[type] = entry;
        else
            rootProvisions().erase(type);
        return;
    }
    ProviderScope *scope = providerScopes().value(host);
    if (!scope) {
        if (!entry.object)
            return;
        scope = new ProviderScope(host);
        providerScopes().insert(host, scope);
    }
    const void *before = liveObject(scope->entries, type);
    if (entry.object)
        scope->entries[type] = entry;
    else
        scope->entries.erase(type);
    // The views below that looked up before now find another: they look again (the host
    // itself, which may provide to itself as it refreshes, is left out).
    if (before != entry.object)
        ViewWatcher::markBelowDirty(host);
}

const void *Provider::lookup(const QWidget *view, std::type_index type)
{
    const auto &scopes = providerScopes();
    for (const QWidget *widget = view; widget; widget = widget->parentWidget()) {
        if (const ProviderScope *scope = scopes.value(widget)) {
            if (const void *object = liveObject(scope->entries, type))
                return object;
        }
    }
    return liveObject(rootProvisions(), type);
}
