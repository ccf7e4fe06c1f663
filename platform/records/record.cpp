#include "platform/records/record.h"

#include "platform/records/record_ops.h"

namespace platform {

const Field* RecordType::field(std::string_view fieldName) const {
    for (const Field& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

RecordPtr copyRecord(const Record& source) {
    const RecordType& type = source.recordType();
    RecordPtr copy = type.make();
    for (const Field& field : type.fields) {
        const auto& access = *field.access;
        switch (field.kind) {
        case FieldKind::Record: {
            RecordPtr nested = access.record(source);
            access.setRecord(*copy, nested ? copyRecord(*nested) : nullptr);
            break;
        }
        case FieldKind::RecordList: {
            std::vector<RecordPtr> elements = access.records(source);
            for (auto& element : elements) {
                if (element) element = copyRecord(*element);
            }
            access.setRecords(*copy, elements);
            break;
        }
        default:
            access.set(*copy, access.get(source));
            break;
        }
    }
    return copy;
}

RecordPtr makePlainRecord(const RecordType& type) {
    RecordPtr record = type.make();
    clearRecord(*record);
    return record;
}

void clearRecord(Record& record) {
    for (const Field& field : record.recordType().fields) field.access->clear(record);
}

Value recordToValue(const Record& record, bool includeSecrets) {
    Dictionary out;
    for (const Field& field : record.recordType().fields) {
        if (field.secret && !includeSecrets) continue;
        const auto& access = *field.access;
        if (!access.hasValue(record)) continue;
        switch (field.kind) {
        case FieldKind::Record:
            out[field.name] = recordToValue(*access.record(record), includeSecrets);
            break;
        case FieldKind::RecordList: {
            List list;
            for (const auto& element : access.records(record)) {
                if (element) list.push_back(recordToValue(*element, includeSecrets));
            }
            out[field.name] = std::move(list);
            break;
        }
        default:
            out[field.name] = access.get(record);
            break;
        }
    }
    return out;
}

std::string describe(const Record& record) {
    const RecordType& type = record.recordType();
    std::string out = type.name + " {";
    bool first = true;
    for (const Field& field : type.fields) {
        out += first ? "" : ", ";
        first = false;
        out += field.name + ": ";
        const auto& access = *field.access;
        if (field.secret) {
            out += access.hasValue(record) ? "(hidden)" : "null";
            continue;
        }
        switch (field.kind) {
        case FieldKind::Record: {
            RecordPtr nested = access.record(record);
            out += nested ? describe(*nested) : "null";
            break;
        }
        case FieldKind::RecordList: {
            out += "[";
            bool firstElement = true;
            for (const auto& element : access.records(record)) {
                out += firstElement ? "" : ", ";
                firstElement = false;
                out += element ? describe(*element) : "null";
            }
            out += "]";
            break;
        }
        default:
            out += access.get(record).description();
            break;
        }
    }
    return out + "}";
}

}  // namespace platform
