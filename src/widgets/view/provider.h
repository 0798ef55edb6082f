#pragma once

#include "widgets/view/view_watcher.h"

#include <QObject>
#include <QPointer>

#include <type_traits>
#include <typeindex>
#include <typeinfo>

class QWidget;

// Hands shared objects down the view tree: an object provided at a widget is found, by its
// type, by that widget and every widget below it; the nearest one wins. Above every window
// lies the root, where the application provides its defaults.
//
// Providing owns nothing. A provided QObject that is destroyed is no longer found; any other
// provided object (a theme, which lives for the process) must outlive its host.
//
// A view that looks an object up with listening is refreshed whenever the object notifies
// (its `changed()` signal), through the view's `ViewWatcher`; a view without a watcher only
// reads. Views below a host are refreshed when the host provides another object, so views
// made and refreshed before they were placed there (a dialog's contents) find it.
class Provider
{
public:
    // Makes `object` available to `host` and every widget below it; null takes it back.
    template <typename T> static void provide(QWidget *host, T *object)
    {
        put(host, key<T>(), entryOf(object));
    }

    // Makes `object` the one found where no widget above provides one.
    template <typename T> static void provideRoot(T *object)
    {
        put(nullptr, key<T>(), entryOf(object));
    }

    // The nearest `T` provided at `view` or above it, else the root's, else null.
    template <typename T> static T *find(const QWidget *view)
    {
        return static_cast<T *>(const_cast<void *>(lookup(view, key<T>())));
    }

    // As `find`; with `listen`, `view` is refreshed whenever the object found notifies.
    template <typename T> static T *of(QWidget *view, bool listen = true)
    {
        T *object = find<T>(view);
        if constexpr (requires { &std::remove_const_t<T>::changed; }) {
            if (listen && object) {
                if (ViewWatcher *watcher = ViewWatcher::of(view))
                    watcher->watch(const_cast<std::remove_const_t<T> *>(object));
            }
        }
        return object;
    }

private:
    struct Entry
    {
        const void *object = nullptr;
        // Set for QObjects, so that a destroyed one is not found.
        QPointer<QObject> guard;
        bool guarded = false;
    };

    template <typename T> static std::type_index key() { return std::type_index(typeid(T)); }

    template <typename T> static Entry entryOf(T *object)
    {
        Entry entry;
        entry.object = object;
        if constexpr (std::is_base_of_v<QObject, std::remove_const_t<T>>) {
            entry.guard = const_cast<std::remove_const_t<T> *>(object);
            entry.guarded = true;
        }
        return entry;
    }

    static void put(QWidget *host, std::type_index type, Entry entry);
    static const void *lookup(const QWidget *view, std::type_index type);

    friend class ProviderScope;
};
