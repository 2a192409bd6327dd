// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// A piece of work waiting in a queue: any callable taking nothing, held in
// the item's own room when it fits there (a pass's readings do) and moves
// without throwing, else on the heap. A queue whose list keeps its room
// from batch to batch then takes nothing from the heap to post one.
class QueuedWork
{
public:
    static constexpr std::size_t room = 480;

    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, QueuedWork>>>
    explicit QueuedWork(F&& work)
    {
        using Work = std::decay_t<F>;
        if constexpr (sizeof(Work) <= room && alignof(Work) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Work>) {
            ::new (static_cast<void*>(m_room)) Work(std::forward<F>(work));
            m_ops = &inPlace<Work>;
        } else {
            using Held = std::unique_ptr<Work>;
            ::new (static_cast<void*>(m_room)) Held(std::make_unique<Work>(std::forward<F>(work)));
            m_ops = &onHeap<Work>;
        }
    }
    QueuedWork(QueuedWork&& other) noexcept : m_ops(other.m_ops)
    {
        m_ops->move(other.m_room, m_room);
    }
    QueuedWork& operator=(QueuedWork&& other) noexcept
    {
        if (this != &other) {
            m_ops->destroy(m_room);
            m_ops = other.m_ops;
            m_ops->move(other.m_room, m_room);
        }
        return *this;
    }
    QueuedWork(const QueuedWork&) = delete;
    QueuedWork& operator=(const QueuedWork&) = delete;
    ~QueuedWork() { m_ops->destroy(m_room); }

    void operator()() { m_ops->run(m_room); }

private:
    struct Ops
    {
        void (*run)(void*);
        // Moves into `to`, raw room, and leaves `from` to be destroyed.
        void (*move)(void* from, void* to);
        void (*destroy)(void*);
    };
    template <typename Work>
    static constexpr Ops inPlace{
        [](void* at) { (*static_cast<Work*>(at))(); },
        [](void* from, void* to) { ::new (to) Work(std::move(*static_cast<Work*>(from))); },
        [](void* at) { static_cast<Work*>(at)->~Work(); },
    };
    template <typename Work>
    static constexpr Ops onHeap{
        [](void* at) { (**static_cast<std::unique_ptr<Work>*>(at))(); },
        [](void* from, void* to) {
            using Held = std::unique_ptr<Work>;
            ::new (to) Held(std::move(*static_cast<Held*>(from)));
        },
        [](void* at) {
            using Held = std::unique_ptr<Work>;
            static_cast<Held*>(at)->~Held();
        },
    };

    alignas(std::max_align_t) unsigned char m_room[room];
    const Ops* m_ops;
};
