// The trace: one entry per host operation the plugin calls, in call order,
// as plain data that tests assert on and the renderer draws from. Recording
// an entry allocates nothing beyond the trace's own growth: operations are
// numbers with static names, arguments sit in inline arrays, texts are shared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarn::simhost {

struct SimTexture;

// Every operation a trace records: the platform's attach_events, then each
// traced row of host_operations.def under its HostGame name.
#define TARN_TRACED_view(name)
#define TARN_TRACED_call(name) TARN_TRACE_OP(name)
#define TARN_TRACED_draw(name) TARN_TRACE_OP(name)
#define TARN_TRACED_routine(name) TARN_TRACE_OP(name)
#define TARN_TRACED_OP(kind, result, name, parameters, arguments, traced) TARN_TRACED_##kind(name)

enum class TraceOpId : std::uint8_t {
    attach_events,
#define TARN_TRACE_OP(name) name,
#define TARN_OP TARN_TRACED_OP
#include "boundary/host_operations.def"
#undef TARN_TRACE_OP
    unknown,  // a name no operation has (only hand-made entries carry it)
};

// An entry's operation: compares with and converts to its name.
class TraceOp {
public:
    constexpr TraceOp(TraceOpId id = TraceOpId::unknown) : id_(id) {}
    TraceOp(std::string_view name);
    TraceOp(const char* name) : TraceOp(std::string_view(name)) {}
    TraceOp(const std::string& name) : TraceOp(std::string_view(name)) {}

    constexpr TraceOpId id() const { return id_; }
    std::string_view name() const;  // "unknown" for TraceOpId::unknown
    operator std::string() const { return std::string(name()); }

    friend bool operator==(TraceOp op, std::string_view name) { return op.name() == name; }

private:
    TraceOpId id_;
};

std::ostream& operator<<(std::ostream& out, TraceOp op);

// A fixed-capacity list kept inline: no allocation, ever. Only the items
// in use are constructed, copied and destroyed.
template <class T, std::size_t N>
class InlineList {
public:
    InlineList() {}  // user-provided: a value-initialised list leaves its storage alone
    InlineList(std::initializer_list<T> items) {
        for (const T& item : items) push_back(item);
    }
    template <class U>
    InlineList(const std::vector<U>& items) {  // hand-made entries
        for (const U& item : items) push_back(item);
    }
    InlineList(const InlineList& other) {
        for (const T& item : other) push_back(item);
    }
    InlineList(InlineList&& other) noexcept {
        for (T& item : other.items()) new (slot(size_++)) T(std::move(item));
    }
    InlineList& operator=(const InlineList& other) {
        if (this != &other) {
            clear();
            for (const T& item : other) push_back(item);
        }
        return *this;
    }
    InlineList& operator=(InlineList&& other) noexcept {
        if (this != &other) {
            clear();
            for (T& item : other.items()) new (slot(size_++)) T(std::move(item));
        }
        return *this;
    }
    ~InlineList() { clear(); }

    // Taken by reference and built in its slot, so that an item is moved
    // once only.
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == N) throw std::length_error("an inline list holds at most " + std::to_string(N) + " items");
        T* item = new (slot(size_)) T(std::forward<Args>(args)...);
        ++size_;
        return *item;
    }
    void clear() {
        while (size_ > 0) (*this)[--size_].~T();
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return *std::launder(reinterpret_cast<const T*>(slot(i))); }
    T& operator[](std::size_t i) { return *std::launder(reinterpret_cast<T*>(slot(i))); }
    const T& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("inline list index " + std::to_string(i));
        return (*this)[i];
    }
    const T* begin() const { return size_ == 0 ? nullptr : &(*this)[0]; }
    const T* end() const { return begin() + size_; }
    const T& back() const { return at(size_ - 1); }

private:
    std::span<T> items() { return size_ == 0 ? std::span<T>() : std::span<T>(&(*this)[0], size_); }
    std::byte* slot(std::size_t i) { return storage_ + i * sizeof(T); }
    const std::byte* slot(std::size_t i) const { return storage_ + i * sizeof(T); }

    alignas(T) std::byte storage_[N * sizeof(T)];
    std::size_t size_ = 0;
};

// A text argument, shared and never changed: copying an entry, or recording
// a text the host has recorded before, allocates nothing.
class TraceText {
public:
    TraceText() = default;
    TraceText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    TraceText(const char* text) : TraceText(std::string(text)) {}
    explicit TraceText(std::shared_ptr<const std::string> shared) : text_(std::move(shared)) {}

    const std::string& str() const { return text_ ? *text_ : none(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }

    friend bool operator==(const TraceText& a, std::string_view b) { return std::string_view(a.str()) == b; }

private:
    static const std::string& none() {
        static const std::string nothing;
        return nothing;
    }
    std::shared_ptr<const std::string> text_;
};

std::ostream& operator<<(std::ostream& out, const TraceText& text);

// A number or flag: an argument, or one item of a colour, rect or point.
struct TraceScalar {
    enum class Kind : std::uint8_t { null, boolean, integer, real, text, texture, list };
    Kind kind = Kind::null;
    bool boolean = false;
    float real = 0.0f;  // single precision, as the plugin passed it
    std::int64_t integer = 0;

    static TraceScalar of(std::int64_t v) { return holding<TraceScalar>(v); }
    static TraceScalar of(float v) { return holding<TraceScalar>(v); }

protected:
    // A scalar, or a value built on one, holding one number.
    template <class Holder>
    static Holder holding(std::int64_t v) {
        Holder t;
        t.kind = Kind::integer;
        t.integer = v;
        return t;
    }
    template <class Holder>
    static Holder holding(float v) {
        Holder t;
        t.kind = Kind::real;
        t.real = v;
        return t;
    }
};

constexpr std::size_t kTraceListItems = 4;  // a colour or a rect; a point has 2

// One argument of a traced operation.
struct TraceValue : TraceScalar {
    TraceText text;                                  // UTF-8; for a texture, its name
    std::shared_ptr<const SimTexture> texture;       // kind texture: the texture itself
    InlineList<TraceScalar, kTraceListItems> items;  // kind list: colours, rects, points

    static TraceValue null() { return {}; }
    static TraceValue of(bool v) {
        TraceValue t;
        t.kind = Kind::boolean;
        t.boolean = v;
        return t;
    }
    static TraceValue of(std::int64_t v) { return holding<TraceValue>(v); }
    static TraceValue of(float v) { return holding<TraceValue>(v); }
    static TraceValue ofInt(std::int64_t v) { return of(v); }  // any integer type
    static TraceValue of(std::string v) {
        TraceValue t;
        t.kind = Kind::text;
        t.text = std::move(v);
        return t;
    }
    static TraceValue of(TraceText v) {
        TraceValue t;
        t.kind = Kind::text;
        t.text = std::move(v);
        return t;
    }
    static TraceValue list(std::initializer_list<TraceScalar> v) {
        TraceValue t;
        t.kind = Kind::list;
        t.items = v;
        return t;
    }
    // Items of a hand-made list; only their numbers are kept.
    static TraceValue of(const std::vector<TraceValue>& v) {
        TraceValue t;
        t.kind = Kind::list;
        t.items = v;
        return t;
    }
    static TraceValue of(std::shared_ptr<const SimTexture> texture);  // null pointer: kind null
};

// The arguments of one operation; draw_sprite_rect_uv and draw_raster_quad
// have the most.
constexpr std::size_t kTraceMaxArgs = 11;
using TraceArgs = InlineList<TraceValue, kTraceMaxArgs>;

// Which event was being fired when the operation was called.
enum class TraceEvent { none, rendererReady, hudDraw, overlayDraw, rendererShutdown, frameProcess, load, unload };
const char* traceEventName(TraceEvent event);

struct TraceEntry {
    std::int32_t frame;  // 0 before the first frame
    TraceEvent event;
    bool by_host;    // true for the host's own drawing (its stock HUD routines)
    TraceOp op;      // the operation
    TraceArgs args;  // in the operation's parameter order
};

using Trace = std::vector<TraceEntry>;

}  // namespace tarn::simhost
