#pragma once
#include <string>
#include <string_view>
#include <vector>

class SerializedData;

// The stored form of the save record: one compact JSON object with a member per field, named
// after the field, in field order. Neither call needs an engine.

// The record as text. A float that is not finite is written as 0, with a line in WARNINGS.
std::string WriteRecordText(const SerializedData& record, std::vector<std::string>& warnings);

// Overwrites RECORD from TEXT member by member: a member that names a field and can be read
// replaces the field's value; a field with no such member, or one that cannot be read (a wrong
// type, a number beyond the field's range, a string that does not decode), keeps its value;
// members that name no field are ignored; a text cut short or broken off keeps every member
// before the break. Returns what could not be read, in plain English; empty when all of it was.
std::vector<std::string> ReadRecordText(std::string_view text, SerializedData& record);
