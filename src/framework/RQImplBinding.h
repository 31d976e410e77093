#pragma once
#include <QObject>

#include <memory>
#include <utility>

// How a facade changes the implementation it forwards to.
namespace RQImplBinding {

// Cuts every connection between the facade and its current implementation, both ways, then
// puts `fresh` (possibly null) in its place. The old implementation is released only after
// `fresh` is held, so a caller that acquires first never lets a shared key be recreated.
template <class Impl>
void replace(QObject* facade, std::shared_ptr<Impl>& current, std::shared_ptr<Impl> fresh) {
    if (current) {
        QObject::disconnect(current.get(), nullptr, facade, nullptr);
        QObject::disconnect(facade, nullptr, current.get(), nullptr);
    }
    current = std::move(fresh);
}

}  // namespace RQImplBinding
