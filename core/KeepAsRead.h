#pragma once
// A record built whole from what a form shows goes back as read where the
// person left it:
//
//   Record sent = Build(form);                 // on OK
//   KeepAsRead(sent, shown, read, &Record::rate, &Record::mode);
//
// `shown` is the record the same build made of the form right after the
// read; each member named that still holds what it held there takes the
// value read, whatever the form could show of it (a code no entry stands
// for, a number past the limits, bytes no control shows).

#include <cstring>

namespace ovram {

namespace detail {

// Wire records are packed: members are compared and copied as bytes.
template <class Record, class M>
void KeepMemberAsRead(Record& sent, const Record& shown, const Record& read, M Record::*member)
{
    if (std::memcmp(&(sent.*member), &(shown.*member), sizeof(M)) == 0)
        std::memcpy(&(sent.*member), &(read.*member), sizeof(M));
}

} // namespace detail

template <class Record, class... M>
void KeepAsRead(Record& sent, const Record& shown, const Record& read, M Record::*... members)
{
    (detail::KeepMemberAsRead(sent, shown, read, members), ...);
}

} // namespace ovram
