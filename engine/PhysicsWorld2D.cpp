/*
 * Simulates one scene's colliders and bodies with axis-aligned boxes and answers queries over the
 * same collider list. Step compacts the lists, moves and bounces the bodies, finds touching pairs
 * by a sweep along x, then compares them with the previous step's pairs to send exit and enter
 * callbacks. Contacts store instance ids instead of pointers, so a collider destroyed between
 * steps or by a callback resolves to null. Queries scan the list directly and see positions as
 * they are at the time of the call.
 */
#include "engine/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Collider2D.h"
#include "engine/Collision2D.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Rigidbody2D.h"

namespace mf {

namespace {
// Also accepts null, so loops over the lists can skip the holes Remove leaves with this one test.
bool Alive(const Component* c) {
    return c && c->enabled() && c->isActiveAndEnabled();
}

// Splits an instance id into slot (low 32 bits) and generation (high 32 bits). The downcast relies
// on contacts being made only from collider ids; a stale id stays null.
Collider2D* ColliderFromId(uint64_t id) {
    Object* o =
        Object::Resolve(static_cast<uint32_t>(id & 0xFFFFFFFFu), static_cast<uint32_t>(id >> 32));
    return static_cast<Collider2D*>(o);
}

bool LayersTouch(const Collider2D& a, const Collider2D& b) {
    return !Physics2D::GetIgnoreLayerCollision(a.gameObject().layer(), b.gameObject().layer());
}

bool InMask(const Collider2D& c, uint32_t mask) {
    return (mask >> c.gameObject().layer()) & 1u;
}

// A Dynamic body on `mover` that bounces off `other` (its bounce tag matches).
bool Bounces(const Collider2D& mover, const Collider2D& other);

Rigidbody2D* DynamicBody(const Collider2D& c) {
    Rigidbody2D* b = c.attachedRigidbody();
    return (b && b->simulated && b->bodyType == RigidbodyType2D::Dynamic && Alive(b)) ? b : nullptr;
}

// The test is one-sided: only the mover needs a Dynamic body, so Step tries both orders. An empty
// bounceTag matches every object.
bool Bounces(const Collider2D& mover, const Collider2D& other) {
    Rigidbody2D* b = DynamicBody(mover);
    return b && (b->bounceTag.empty() || other.gameObject().CompareTag(b->bounceTag));
}

// Dispatches a contact callback to every active, enabled component of `self`'s object.
template <class F>
void ForEachReceiver(Collider2D* self, F&& f) {
    if (!self) return;
    GameObject& g = self->gameObject();
    if (g.isDestroyed() || !g.activeInHierarchy()) return;
    const auto& comps = g.components();
    // Indexing and rereading size() lets a callback add components without breaking the loop. Each
    // component is tested just before its call, so one disabled by an earlier callback is left
    // out.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->isActiveAndEnabled()) f(*c);
    }
}

void Dispatch(Collider2D* a, Collider2D* b, bool trigger, bool enter) {
    if (trigger) {
        if (a && b) {
            // A callback may destroy the other collider, so the lambdas look it up through a Ref
            // before each call.
            Ref<Collider2D> ra(a), rb(b);
            ForEachReceiver(a, [&](Component& c) {
                if (Collider2D* other = rb.Get())
                    enter ? c.OnTriggerEnter2D(*other) : c.OnTriggerExit2D(*other);
            });
            a = ra.Get();
            ForEachReceiver(b, [&](Component& c) {
                if (Collider2D* other = ra.Get())
                    enter ? c.OnTriggerEnter2D(*other) : c.OnTriggerExit2D(*other);
            });
        }
        return;
    }
    // If either collider is gone, neither side gets a callback, so a survivor hears no exit for a
    // destroyed partner.
    if (!a || !b) return;
    auto make = [](Collider2D* self, Collider2D* other) {
        Collision2D col;
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other->attachedRigidbody();
        Bounds2D sb = self->bounds(), ob = other->bounds();
        Vec2 d = sb.center() - ob.center();
        // An axis with a gap gives a negative overlap, so the normal still falls on the separating
        // axis when the boxes are already apart, as in many exits.
        Vec2 overlap{std::min(sb.max.x, ob.max.x) - std::max(sb.min.x, ob.min.x),
                     std::min(sb.max.y, ob.max.y) - std::max(sb.min.y, ob.min.y)};
        // The normal points from the other collider towards self. With overlap 0.1 by 2 and self
        // on the left, it is (-1, 0).
        col.normal = overlap.x < overlap.y ? Vec2{d.x >= 0 ? 1.0f : -1.0f, 0.0f}
                                           : Vec2{0.0f, d.y >= 0 ? 1.0f : -1.0f};
        // Clamping self's centre to the other box gives the point of that box nearest to the
        // centre, which stands in for a contact point.
        col.point = {std::clamp(sb.center().x, ob.min.x, ob.max.x),
                     std::clamp(sb.center().y, ob.min.y, ob.max.y)};
        Rigidbody2D* sbody = self->attachedRigidbody();
        Vec2 v1 = sbody ? sbody->velocity : Vec2{};
        Vec2 v2 = col.rigidbody ? col.rigidbody->velocity : Vec2{};
        col.relativeVelocity = v2 - v1;
        return col;
    };
    // Both records are built before any callback runs, so the second side sees the same velocities
    // and boxes as the first.
    Collision2D ca = make(a, b);
    Collision2D cb = make(b, a);
    Ref<Collider2D> ra(a), rb(b);
    ForEachReceiver(a, [&](Component& c) {
        if (rb.Get()) enter ? c.OnCollisionEnter2D(ca) : c.OnCollisionExit2D(ca);
    });
    ForEachReceiver(rb.Get(), [&](Component& c) {
        if (ra.Get()) enter ? c.OnCollisionEnter2D(cb) : c.OnCollisionExit2D(cb);
    });
}
}  // namespace

bool PhysicsWorld2D::Usable(const Collider2D* c) const {
    return Alive(c);
}

void PhysicsWorld2D::Add(Collider2D* c) {
    // UINT32_MAX marks a collider that is in no world, which makes a repeated Add or Remove do
    // nothing.
    if (c->worldIndex_ != UINT32_MAX) return;
    c->worldIndex_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(c);
}

void PhysicsWorld2D::Remove(Collider2D* c) {
    if (c->worldIndex_ == UINT32_MAX) return;
    // Leaving a hole instead of erasing keeps every other worldIndex_ valid and does not shift
    // elements under a loop that is running. Compact closes the holes at the next Step.
    colliders_[c->worldIndex_] = nullptr;
    c->worldIndex_ = UINT32_MAX;
    ++holes_;
}

void PhysicsWorld2D::Add(Rigidbody2D* b) {
    if (b->worldIndex_ != UINT32_MAX) return;
    b->worldIndex_ = static_cast<uint32_t>(bodies_.size());
    bodies_.push_back(b);
}

void PhysicsWorld2D::Remove(Rigidbody2D* b) {
    if (b->worldIndex_ == UINT32_MAX) return;
    bodies_[b->worldIndex_] = nullptr;
    b->worldIndex_ = UINT32_MAX;
    ++bodyHoles_;
}

void PhysicsWorld2D::Compact() {
    if (holes_ > 0) {
        size_t j = 0;
        for (Collider2D* c : colliders_) {
            if (!c) continue;
            c->worldIndex_ = static_cast<uint32_t>(j);
            // j never passes the read position, so packing in place is sound. {A, null, C} becomes
            // {A, C}, with C's index going from 2 to 1. Order is kept because query ties go to the
            // earlier collider.
            colliders_[j++] = c;
        }
        colliders_.resize(j);
        holes_ = 0;
    }
    if (bodyHoles_ > 0) {
        size_t j = 0;
        for (Rigidbody2D* b : bodies_) {
            if (!b) continue;
            b->worldIndex_ = static_cast<uint32_t>(j);
            bodies_[j++] = b;
        }
        bodies_.resize(j);
        bodyHoles_ = 0;
    }
}

// Velocity is updated before position, so gravity acts on the movement of the same step. Kinematic
// bodies move by their velocity but get no gravity, drag or bounce.
void PhysicsWorld2D::MoveBodies(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* b = bodies_[i];
        if (!Alive(b) || !b->simulated || b->bodyType == RigidbodyType2D::Static) continue;
        if (b->bodyType == RigidbodyType2D::Dynamic) {
            b->velocity += Physics2D::gravity * b->gravityScale * dt;
            // The factor stops at 0 so that strong drag halts a body rather than reversing it:
            // drag 5 with dt 0.3 would otherwise give -0.5.
            if (b->drag > 0.0f) b->velocity *= std::max(0.0f, 1.0f - b->drag * dt);
        }
        // A body at rest also skips the bounce pass below, so it is not pushed out of an overlap
        // here.
        if (b->velocity.x == 0.0f && b->velocity.y == 0.0f) continue;
        Transform& t = b->transform();
        Vec3 p = t.position();
        t.SetPosition({p.x + b->velocity.x * dt, p.y + b->velocity.y * dt, p.z});
        if (b->bodyType != RigidbodyType2D::Dynamic) continue;

        // Bounce the body's solid collider(s) off matching solid colliders.
        GameObject& bg = b->gameObject();
        for (const auto& comp : bg.components()) {
            auto* mine = dynamic_cast<Collider2D*>(comp.get());
            if (!mine || mine->isTrigger || !Alive(mine)) continue;
            for (size_t k = 0; k < colliders_.size(); ++k) {
                Collider2D* other = colliders_[k];
                if (!Alive(other) || other->isTrigger || other == mine) continue;
                // Colliders below the body's own object move with it, so bouncing off them would
                // make the body push itself.
                if (other->transform().IsChildOf(bg.transform())) continue;
                if (!b->bounceTag.empty() && !other->gameObject().CompareTag(b->bounceTag))
                    continue;
                if (!LayersTouch(*mine, *other)) continue;
                // Bounds are read again for each pair because an earlier bounce in this loop may
                // have moved the body.
                Bounds2D mb = mine->bounds(), ob = other->bounds();
                if (!mb.Overlaps(ob)) continue;
                float px = std::min(mb.max.x, ob.max.x) - std::max(mb.min.x, ob.min.x);
                float py = std::min(mb.max.y, ob.max.y) - std::max(mb.min.y, ob.min.y);
                Vec3 pos = t.position();
                // The body leaves along the axis of least overlap. With px = 0.2, py = 1.5 and the
                // body on the left, dir is -1 and x drops by 0.2; velocity 4 with bounciness 0.5
                // becomes -2.
                if (px < py) {
                    float dir = mb.center().x >= ob.center().x ? 1.0f : -1.0f;
                    pos.x += dir * px;
                    // Velocity flips only when it points into the other collider; a body already
                    // leaving would otherwise be sent back.
                    if (b->velocity.x * dir < 0.0f) b->velocity.x = -b->velocity.x * b->bounciness;
                } else {
                    float dir = mb.center().y >= ob.center().y ? 1.0f : -1.0f;
                    pos.y += dir * py;
                    if (b->velocity.y * dir < 0.0f) b->velocity.y = -b->velocity.y * b->bounciness;
                }
                t.SetPosition(pos);
                uint64_t ia = mine->GetInstanceID(), ib = other->GetInstanceID();
                // The pair is recorded now because a later push may carry the body away before the
                // sweep. If the sweep finds it too, the duplicate is removed there. Smaller id
                // first gives each pair one form.
                next_.push_back({std::min(ia, ib), std::max(ia, ib), false});
            }
        }
    }
}

void PhysicsWorld2D::Step(float dt) {
    // Runs before any loop or callback of this step, since it changes indices and shortens the
    // lists.
    Compact();
    next_.clear();
    // With dt of 0 nothing moves, but contacts are still refreshed and callbacks sent.
    if (dt > 0.0f) MoveBodies(dt);

    // Sweep and prune along x over the usable colliders.
    constexpr float kTouch = 1e-4f;  // solid pairs count as touching within this gap
    proxies_.clear();
    for (Collider2D* c : colliders_) {
        if (!Alive(c)) continue;
        Bounds2D bounds = c->bounds();
        if (!c->isTrigger) {
            // Push-out leaves boxes just touching, where rounding could make contact come and go.
            // Both solids grow, so a pair can bridge a gap of about 2e-4.
            bounds.min -= Vec2{kTouch, kTouch};
            bounds.max += Vec2{kTouch, kTouch};
        }
        proxies_.push_back({bounds, c, &c->gameObject(), c->GetInstanceID(),
                            c->gameObject().layer(), c->isTrigger});
    }
    std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& x, const Proxy& y) {
        // The id breaks ties, so the order does not depend on std::sort, which is not stable.
        return x.bounds.min.x < y.bounds.min.x || (x.bounds.min.x == y.bounds.min.x && x.id < y.id);
    });
    const size_t n = proxies_.size();
    for (size_t i = 0; i < n; ++i) {
        const Proxy& a = proxies_[i];
        for (size_t j = i + 1; j < n; ++j) {
            const Proxy& b = proxies_[j];
            // Boxes are sorted by left edge, so no later one can reach a either. If a spans 0 to 2
            // and b starts at 2.5, the rest start at 2.5 or beyond.
            if (b.bounds.min.x > a.bounds.max.x) break;
            if (a.object == b.object || !a.bounds.Overlaps(b.bounds)) continue;
            bool trigger = a.trigger || b.trigger;
            if (Physics2D::GetIgnoreLayerCollision(a.layer, b.layer)) continue;
            if (trigger) {
                // Triggers were not widened: check the exact overlap of the widened solid side.
                Bounds2D ea = a.collider->bounds(), eb = b.collider->bounds();
                if (!ea.Overlaps(eb)) continue;
            } else if (!Bounces(*a.collider, *b.collider) && !Bounces(*b.collider, *a.collider)) {
                continue;
            }
            next_.push_back({std::min(a.id, b.id), std::max(a.id, b.id), trigger});
        }
    }
    // unique needs equal pairs side by side, and the merge below needs both lists in the same
    // order.
    std::sort(next_.begin(), next_.end());
    next_.erase(std::unique(next_.begin(), next_.end()), next_.end());

    // Ended contacts first, then new ones (merge of two sorted lists).
    scratch_.clear();
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < next_.size()) {
        // With old pairs {1,2}, {3,4} and new pairs {3,4}, {5,6}, the merge sends exit for 1-2,
        // nothing for 3-4, and enter for 5-6.
        if (j >= next_.size() || (i < contacts_.size() && contacts_[i] < next_[j])) {
            const Contact& c = contacts_[i++];
            Dispatch(ColliderFromId(c.a), ColliderFromId(c.b), c.trigger, false);
        } else if (i >= contacts_.size() || next_[j] < contacts_[i]) {
            // New contacts wait in scratch_ so that every exit is sent before the first enter.
            scratch_.push_back(next_[j++]);
        } else {
            // Comparison ignores the trigger flag, so a pair that switches between solid and
            // trigger while touching counts as continuing.
            ++i;
            ++j;
        }
    }
    for (const Contact& c : scratch_) {
        Dispatch(ColliderFromId(c.a), ColliderFromId(c.b), c.trigger, true);
    }
    // Swapping keeps both buffers' capacity for later steps. Until here contacts_ holds the
    // previous step's pairs, so contactCount() read from a callback gives the old number.
    contacts_.swap(next_);
}

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                     uint32_t mask) const {
    RaycastHit2D best;
    float bestT = Physics2D::Infinity;
    // With a unit direction, the ray parameter t is a distance in world units and compares
    // directly with the limit.
    Vec2 d = direction.normalized();
    bool point = d.x == 0.0f && d.y == 0.0f;
    for (Collider2D* c : colliders_) {
        if (!Alive(c) || !InMask(*c, mask)) continue;
        if (c->isTrigger && !Physics2D::queriesHitTriggers) continue;
        Bounds2D b = c->bounds();
        if (b.Contains(origin)) {
            // The strict comparison lets the first collider in list order keep a tie at distance
            // 0.
            if (0.0f < bestT) {
                bestT = 0.0f;
                best = {c, origin, -d, 0.0f};
            }
            continue;
        }
        if (point) continue;
        float tmin = -Physics2D::Infinity, tmax = Physics2D::Infinity;
        Vec2 normal{};
        bool miss = false;
        for (int axis = 0; axis < 2 && !miss; ++axis) {
            float o = axis == 0 ? origin.x : origin.y;
            float v = axis == 0 ? d.x : d.y;
            float lo = axis == 0 ? b.min.x : b.min.y;
            float hi = axis == 0 ? b.max.x : b.max.y;
            // A ray parallel to this axis never crosses its sides, so dividing by v is avoided; it
            // misses unless the origin lies between them.
            if (std::fabs(v) < 1e-12f) {
                if (o < lo || o > hi) miss = true;
                continue;
            }
            // Entry and exit distances for this axis. From x = 0 heading right, a box from 3 to 5
            // gives 3 and 5 with normal (-1, 0). Heading left, a box from -5 to -3 gives 5 and 3,
            // which are swapped, and the normal turns to +1.
            float t1 = (lo - o) / v, t2 = (hi - o) / v;
            float sign = -1.0f;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            // The ray is inside the box only after entering on both axes, so the latest entry sets
            // the distance and the normal.
            if (t1 > tmin) {
                tmin = t1;
                normal = axis == 0 ? Vec2{sign, 0.0f} : Vec2{0.0f, sign};
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) miss = true;
        }
        // Origins inside the box were handled above, so a negative entry means the box lies behind
        // the ray.
        if (miss || tmin < 0.0f || tmin > distance) continue;
        if (tmin < bestT) {
            bestT = tmin;
            best = {c, origin + d * tmin, normal, tmin};
        }
    }
    return best;
}

void PhysicsWorld2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                std::vector<RaycastHit2D>& out) const {
    out.clear();
    for (Collider2D* c : colliders_) {
        if (!Alive(c) || !InMask(*c, mask)) continue;
        if (c->isTrigger && !Physics2D::queriesHitTriggers) continue;
        // One collider at a time through the single-ray test.
        uint32_t bit = 1u << c->gameObject().layer();
        PhysicsWorld2D single;
        // Pushed straight into the list, not through Add, so the collider keeps its worldIndex_ in
        // the real world.
        single.colliders_.push_back(c);
        RaycastHit2D h = single.Raycast(origin, direction, distance, bit);
        single.colliders_.clear();
        if (h) out.push_back(h);
    }
    // A stable sort keeps list order among hits at equal distance, matching the tie rule of
    // Raycast.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance < b.distance;
    });
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 p, uint32_t mask) const {
    for (Collider2D* c : colliders_) {
        if (!Alive(c) || !InMask(*c, mask)) continue;
        if (c->isTrigger && !Physics2D::queriesHitTriggers) continue;
        // The list is in creation order, so the first match is the earliest collider.
        if (c->bounds().Contains(p)) return c;
    }
    return nullptr;
}

void PhysicsWorld2D::OverlapPointAll(Vec2 p, uint32_t mask, std::vector<Collider2D*>& out) const {
    out.clear();
    for (Collider2D* c : colliders_) {
        if (!Alive(c) || !InMask(*c, mask)) continue;
        if (c->isTrigger && !Physics2D::queriesHitTriggers) continue;
        if (c->bounds().Contains(p)) out.push_back(c);
    }
}

void PhysicsWorld2D::OverlapCircleAll(Vec2 center, float r, uint32_t mask,
                                      std::vector<Collider2D*>& out) const {
    out.clear();
    for (Collider2D* c : colliders_) {
        if (!Alive(c) || !InMask(*c, mask)) continue;
        if (c->isTrigger && !Physics2D::queriesHitTriggers) continue;
        Bounds2D b = c->bounds();
        // The box point nearest to the centre decides the test. For centre (0, 0), r = 2 and a box
        // from (1, 1) to (3, 3) it is (1, 1), and 2 <= 4 counts as a hit. A centre inside the box
        // gives distance 0.
        Vec2 q{std::clamp(center.x, b.min.x, b.max.x), std::clamp(center.y, b.min.y, b.max.y)};
        if ((q - center).sqrMagnitude() <= r * r) out.push_back(c);
    }
}

}  // namespace mf
