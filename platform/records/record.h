#pragma once
// Records: plain objects whose fields are declared once, in one table per
// record type. That table drives every generic operation on records:
// mapping a JSON reply onto a record (records/json_mapping.h), keyed
// archiving (foundation/keyed_archiver.h), copying and debug printing
// (records/record_ops.h). No record has hand-written mapping code.
//
// Declaring a record (header):
//
//     struct UserModel final : platform::RecordOf<UserModel> {
//         platform::Value username = "";   // text field: a Value, null = no value
//         platform::Value uid;             // starts without a value
//         bool isLogin = false;            // flag field
//         std::vector<std::shared_ptr<ArticleModel>> list;  // list of records
//         static const platform::RecordType& type();
//     };
//
// and its table (source file):
//
//     const platform::RecordType& UserModel::type() {
//         static const auto type = platform::RecordType::of<UserModel>("UserModel", {
//             {"username", &UserModel::username},
//             {"uid", &UserModel::uid},
//             {"isLogin", &UserModel::isLogin},
//             {"list", &UserModel::list},   // element type taken from ArticleModel::type()
//         });
//         return type;
//     }
//
// Reading in application code: `user->username.textOr()` gives the text or
// "" (a text field can hold any value: the reply-mapping rule stores a
// non-number value unchanged even in a text field); `user->isLogin` is a
// plain bool. Records are owned through std::shared_ptr; copy with
// `user->copy()` (a deep copy into a new object).
//
// Storage per kind: Text, Bytes, Date, Dictionary and ValueList fields are
// `platform::Value` members (the kind is given as a third entry of the table
// row when it is not Text: {"token", &M::token, platform::FieldKind::Bytes});
// Flag is `bool`, Integer any integer type, Real `double`; a nested record is
// `std::shared_ptr<E>`, a list of records `std::vector<std::shared_ptr<E>>`,
// a dictionary of lists of records `platform::RecordListDictionary<E>` (text
// keys to `std::vector<std::shared_ptr<E>>`), E being a record type with its
// own `type()`.

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/value.h"

namespace platform {

enum class FieldKind { Text, Integer, Real, Flag, Bytes, Date, Dictionary, ValueList, Record, RecordList, RecordListDictionary };

class Record;
struct RecordType;
using RecordPtr = std::shared_ptr<Record>;

// The storage of a RecordListDictionary field: text keys to lists of
// records of one type, each list in its own order.
template <class E>
using RecordListDictionary = std::map<std::string, std::vector<std::shared_ptr<E>>>;
// The same seen by generic code, elements as plain record pointers.
using RecordLists = RecordListDictionary<Record>;

class Record {
public:
    virtual ~Record() = default;
    virtual const RecordType& recordType() const = 0;

protected:
    Record() = default;
    Record(const Record&) = default;
    Record& operator=(const Record&) = default;
};

// A deep copy into a new object of the same type (nested records copied too).
RecordPtr copyRecord(const Record& record);

// Base of every concrete record type (CRTP): gives it its type and typed copies.
template <class Derived>
class RecordOf : public Record {
public:
    const RecordType& recordType() const override { return Derived::type(); }
    std::shared_ptr<Derived> copy() const {
        return std::static_pointer_cast<Derived>(copyRecord(static_cast<const Derived&>(*this)));
    }
};

namespace records_detail {

// How generic code reaches one field's storage inside a record.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    // Value-stored kinds: the field as a Value; set() stores a Value member
    // unchanged and converts into bool / integer / real members as the
    // platform's key-value coding does (a text by its leading number).
    virtual Value get(const Record&) const { return {}; }
    virtual const Value* valueIn(const Record&) const { return nullptr; }
    virtual void set(Record&, const Value&) const {}
    // As set(), taking the value's contents: a long list is moved, not copied.
    virtual void take(Record& r, Value&& v) const { set(r, v); }
    // Record-stored kinds.
    virtual RecordPtr record(const Record&) const { return nullptr; }
    virtual bool setRecord(Record&, const RecordPtr&) const { return false; }
    virtual std::vector<RecordPtr> records(const Record&) const { return {}; }
    virtual void setRecords(Record&, const std::vector<RecordPtr>&) const {}
    virtual RecordLists recordLists(const Record&) const { return {}; }
    virtual void setRecordLists(Record&, const RecordLists&) const {}
    // True when the field holds something worth writing (a Value that is
    // not null, a record, any scalar).
    virtual bool hasValue(const Record&) const = 0;
    // Back to a plain, empty field: null, 0, false, no record, no elements.
    virtual void clear(Record&) const = 0;
};

template <class R>
class ValueAccess final : public FieldAccess {
public:
    explicit ValueAccess(Value R::*member) : member_(member) {}
    Value get(const Record& r) const override { return static_cast<const R&>(r).*member_; }
    const Value* valueIn(const Record& r) const override { return &(static_cast<const R&>(r).*member_); }
    void set(Record& r, const Value& v) const override { static_cast<R&>(r).*member_ = v; }
    void take(Record& r, Value&& v) const override { static_cast<R&>(r).*member_ = std::move(v); }
    bool hasValue(const Record& r) const override { return !(static_cast<const R&>(r).*member_).isNull(); }
    void clear(Record& r) const override { static_cast<R&>(r).*member_ = Value(); }

private:
    Value R::*member_;
};

template <class R, class M>
class ScalarAccess final : public FieldAccess {
public:
    explicit ScalarAccess(M R::*member) : member_(member) {}
    Value get(const Record& r) const override {
        M v = static_cast<const R&>(r).*member_;
        if constexpr (std::is_same_v<M, bool>) {
            return Value(v);
        } else if constexpr (std::is_floating_point_v<M>) {
            return Value(static_cast<double>(v));
        } else {
            return Value(static_cast<long long>(v));
        }
    }
    void set(Record& r, const Value& v) const override {
        M& field = static_cast<R&>(r).*member_;
        if constexpr (std::is_same_v<M, bool>) {
            if (auto b = v.boolean()) field = *b;
            else if (auto d = v.real()) field = *d != 0;
            else if (auto t = v.text()) field = leadingBool(*t);
        } else if constexpr (std::is_floating_point_v<M>) {
            if (auto d = v.real()) field = static_cast<M>(*d);
            else if (auto t = v.text()) field = static_cast<M>(leadingDouble(*t));
        } else {
            if (auto i = v.integer()) field = static_cast<M>(*i);
            else if (auto t = v.text()) field = static_cast<M>(leadingInteger(*t));
        }
    }
    bool hasValue(const Record&) const override { return true; }
    void clear(Record& r) const override { static_cast<R&>(r).*member_ = M{}; }

private:
    M R::*member_;
};

template <class R, class E>
class NestedAccess final : public FieldAccess {
public:
    explicit NestedAccess(std::shared_ptr<E> R::*member) : member_(member) {}
    RecordPtr record(const Record& r) const override { return static_cast<const R&>(r).*member_; }
    bool setRecord(Record& r, const RecordPtr& v) const override {
        auto typed = std::dynamic_pointer_cast<E>(v);
        if (v && !typed) return false;
        static_cast<R&>(r).*member_ = std::move(typed);
        return true;
    }
    bool hasValue(const Record& r) const override { return static_cast<bool>(static_cast<const R&>(r).*member_); }
    void clear(Record& r) const override { (static_cast<R&>(r).*member_).reset(); }

private:
    std::shared_ptr<E> R::*member_;
};

template <class R, class E>
class NestedListAccess final : public FieldAccess {
public:
    explicit NestedListAccess(std::vector<std::shared_ptr<E>> R::*member) : member_(member) {}
    std::vector<RecordPtr> records(const Record& r) const override {
        const auto& list = static_cast<const R&>(r).*member_;
        return std::vector<RecordPtr>(list.begin(), list.end());
    }
    void setRecords(Record& r, const std::vector<RecordPtr>& v) const override {
        auto& list = static_cast<R&>(r).*member_;
        list.clear();
        list.reserve(v.size());
        for (const auto& element : v) {
            if (auto typed = std::dynamic_pointer_cast<E>(element)) list.push_back(std::move(typed));
        }
    }
    bool hasValue(const Record&) const override { return true; }
    void clear(Record& r) const override { (static_cast<R&>(r).*member_).clear(); }

private:
    std::vector<std::shared_ptr<E>> R::*member_;
};

template <class R, class E>
class NestedListDictionaryAccess final : public FieldAccess {
public:
    explicit NestedListDictionaryAccess(RecordListDictionary<E> R::*member) : member_(member) {}
    RecordLists recordLists(const Record& r) const override {
        RecordLists out;
        for (const auto& [key, list] : static_cast<const R&>(r).*member_)
            out.emplace_hint(out.end(), key, std::vector<RecordPtr>(list.begin(), list.end()));
        return out;
    }
    // Elements of another type are left out; a key keeps its (maybe empty) list.
    void setRecordLists(Record& r, const RecordLists& v) const override {
        RecordListDictionary<E> built;
        for (const auto& [key, elements] : v) {
            auto& list = built.emplace_hint(built.end(), key, std::vector<std::shared_ptr<E>>())->second;
            list.reserve(elements.size());
            for (const auto& element : elements) {
                if (auto typed = std::dynamic_pointer_cast<E>(element)) list.push_back(std::move(typed));
            }
        }
        static_cast<R&>(r).*member_ = std::move(built);
    }
    bool hasValue(const Record&) const override { return true; }
    void clear(Record& r) const override { (static_cast<R&>(r).*member_).clear(); }

private:
    RecordListDictionary<E> R::*member_;
};

template <class M>
inline constexpr bool isScalar = std::is_same_v<M, bool> || std::is_arithmetic_v<M>;

template <class M>
constexpr FieldKind scalarKind() {
    if constexpr (std::is_same_v<M, bool>) return FieldKind::Flag;
    else if constexpr (std::is_floating_point_v<M>) return FieldKind::Real;
    else return FieldKind::Integer;
}

}  // namespace records_detail

// One row of a record type's table.
struct Field {
    std::string name;
    FieldKind kind = FieldKind::Text;
    // Record, RecordList and RecordListDictionary fields: the element's record type.
    const RecordType& (*elementType)() = nullptr;
    std::shared_ptr<const records_detail::FieldAccess> access;
    // A secret (a password): never printed, never written to an archive; its
    // owner keeps it somewhere safe (the keychain).
    bool secret = false;

    // A Value member: Text unless another kind is given.
    template <class R>
    Field(std::string fieldName, Value R::*member, FieldKind fieldKind = FieldKind::Text)
        : name(std::move(fieldName)),
          kind(fieldKind),
          access(std::make_shared<records_detail::ValueAccess<R>>(member)) {}

    // bool (Flag), an integer type (Integer) or a floating-point type (Real).
    template <class R, class M>
        requires records_detail::isScalar<M>
    Field(std::string fieldName, M R::*member)
        : name(std::move(fieldName)),
          kind(records_detail::scalarKind<M>()),
          access(std::make_shared<records_detail::ScalarAccess<R, M>>(member)) {}

    // A nested record.
    template <class R, class E>
    Field(std::string fieldName, std::shared_ptr<E> R::*member)
        : name(std::move(fieldName)),
          kind(FieldKind::Record),
          elementType(&E::type),
          access(std::make_shared<records_detail::NestedAccess<R, E>>(member)) {}

    // A list of records of one type.
    template <class R, class E>
    Field(std::string fieldName, std::vector<std::shared_ptr<E>> R::*member)
        : name(std::move(fieldName)),
          kind(FieldKind::RecordList),
          elementType(&E::type),
          access(std::make_shared<records_detail::NestedListAccess<R, E>>(member)) {}

    // Text keys to lists of records of one type.
    template <class R, class E>
    Field(std::string fieldName, RecordListDictionary<E> R::*member)
        : name(std::move(fieldName)),
          kind(FieldKind::RecordListDictionary),
          elementType(&E::type),
          access(std::make_shared<records_detail::NestedListDictionaryAccess<R, E>>(member)) {}

    // Marks the field as a secret: `platform::Field("password", &M::password).asSecret()`.
    Field asSecret() && {
        secret = true;
        return std::move(*this);
    }

    bool holdsRecords() const {
        return kind == FieldKind::Record || kind == FieldKind::RecordList || kind == FieldKind::RecordListDictionary;
    }
};

// A record type: its name (as the application names it, "UserModel"), its
// field table in declaration order, and how to make a new record with its
// initial values.
struct RecordType {
    std::string name;
    std::vector<Field> fields;
    std::function<RecordPtr()> make;

    template <class R>
    static RecordType of(std::string typeName, std::vector<Field> fieldTable) {
        return RecordType{std::move(typeName), std::move(fieldTable), [] { return RecordPtr(std::make_shared<R>()); }};
    }

    // The field of that name, or nullptr.
    const Field* field(std::string_view fieldName) const;
};

}  // namespace platform
