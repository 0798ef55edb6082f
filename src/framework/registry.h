#pragma once

#include <QObject>

#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// The process-wide registry of shared objects, looked up by their type: the shell puts its
// router, its `Today` and its menu controller here, and code outside the view tree (the service
// client signing out, say) finds them by type. Views find what is handed down to them through
// `Provider` instead.
//
// The registry owns nothing. An entry holds one object per type and clears itself when that
// object is destroyed, so a lookup never answers a dangling object.
class Registry
{
public:
    // Registers `object` under `T`, replacing an earlier entry of that type; null removes it.
    template <typename T> static void put(T *object)
    {
        static_assert(std::is_base_of_v<QObject, T>, "the registry holds QObjects");
        putEntry(std::type_index(typeid(T)), object);
    }

    // The object registered under `T`, or null.
    template <typename T> static T *find()
    {
        return static_cast<T *>(findEntry(std::type_index(typeid(T))));
    }

    // The object registered under `T`; throws std::logic_error when there is none.
    template <typename T> static T &get()
    {
        if (T *object = find<T>())
            return *object;
        throw std::logic_error(std::string("No object registered as ") + typeid(T).name());
    }

    // Removes the entry of `T`.
    template <typename T> static void remove() { putEntry(std::type_index(typeid(T)), nullptr); }

    // Empties the registry (tests that build one shell after another).
    static void clear();

private:
    static void putEntry(std::type_index type, QObject *object);
    static QObject *findEntry(std::type_index type);
};
