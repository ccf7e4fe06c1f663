/*
 * Walks the record type's field table and stores each value the reply object names through that
 * field's accessor, chosen by field kind. Nested kinds recurse through recordFromJson, which makes
 * a record with the type's initial values and then fills it. Each nested object therefore becomes
 * a fresh record rather than updating an existing one. recordsFromJson serves both list kinds.
 */
#include "platform/records/json_mapping.h"

namespace platform {
namespace {

// The objects of a JSON list, each mapped onto a new record of the type;
// other elements are dropped.
std::vector<RecordPtr> recordsFromJson(const RecordType& type, const List& list) {
    std::vector<RecordPtr> elements;
    elements.reserve(list.size());
    for (const Value& element : list) {
        if (element.isDictionary()) elements.push_back(recordFromJson(type, element));
    }
    return elements;
}

}  // namespace

void fillFromJson(Record& record, const Value& reply) {
    const Dictionary* object = reply.dictionary();
    if (!object) return;
    for (const Field& field : record.recordType().fields) {
        auto found = object->find(field.name);
        // Missing and null keys are skipped, so the record keeps whatever it already held there.
        if (found == object->end() || found->second.isNull()) continue;
        const Value& value = found->second;
        const auto& access = *field.access;
        switch (field.kind) {
        case FieldKind::Text:
            if (value.isNumber() || value.isBool()) {
                // Numbers and booleans are turned into their text form first, so a text field only
                // ever receives text from numeric input.
                access.set(record, Value(Value::numberText(value)));
            } else if (value.isText()) {
                access.set(record, value);
            }
            break;
        case FieldKind::Record:
            if (value.isDictionary()) access.setRecord(record, recordFromJson(field.elementType(), value));
            break;
        case FieldKind::RecordList:
            if (const List* list = value.list()) access.setRecords(record, recordsFromJson(field.elementType(), *list));
            break;
        case FieldKind::RecordListDictionary:
            if (const Dictionary* entries = value.dictionary()) {
                RecordLists lists;
                for (const auto& [key, entry] : *entries) {
                    // An entry that is not a list is skipped, so its key is absent from the
                    // result.
                    if (const List* list = entry.list()) lists.emplace(key, recordsFromJson(field.elementType(), *list));
                }
                // Replaces the field's whole map. Keys the record held before but the reply lacks
                // are gone.
                access.setRecordLists(record, lists);
            }
            break;
        default:
            // Value-stored kinds take the value unchanged. Scalar accessors convert it, and leave
            // the field as it was when the value is neither a number nor text.
            access.set(record, value);
            break;
        }
    }
}

RecordPtr recordFromJson(const RecordType& type, const Value& reply) {
    RecordPtr record = type.make();
    fillFromJson(*record, reply);
    return record;
}

}  // namespace platform
