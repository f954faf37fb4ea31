// The binary layout of everything the host and a component hand each other, checked at compile
// time against the field lists of the interface as a host built elsewhere lays them out: fields
// in order, natural alignment, for 32-bit pointers (the Windows plug-ins) and 64-bit pointers
// (our Linux build). The expected offsets are written out as numbers on purpose: deriving them
// from our own declarations would only check the headers against themselves.
//
// This file holds nothing but checks, so it also compiles on its own with any of our compilers:
//     i686-w64-mingw32-g++ -std=c++17 -fsyntax-only -I../include record_layout_check.cpp
#include "kelm_client_callback.h"
#include "kelm_records.h"

#include <cstddef>

namespace {

constexpr bool wide = sizeof(void*) == 8;
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "only 32- and 64-bit pointers are laid out here");
constexpr size_t pick(size_t narrow, size_t wideValue) { return wide ? wideValue : narrow; }

// Control-event record: two 32-bit integers, then the panel id, control id and event pointers.
static_assert(offsetof(kelm_control_record, reserved0) == 0);
static_assert(offsetof(kelm_control_record, reserved1) == 4);
static_assert(offsetof(kelm_control_record, panel) == 8);
static_assert(offsetof(kelm_control_record, control) == pick(12, 16));
static_assert(offsetof(kelm_control_record, event) == pick(16, 24));
static_assert(sizeof(kelm_control_record) == pick(20, 32));

// Revertive record: device, database, index, value (32-bit each), 256 text bytes, kind.
static_assert(offsetof(kelm_revertive_record, device) == 0);
static_assert(offsetof(kelm_revertive_record, database) == 4);
static_assert(offsetof(kelm_revertive_record, index) == 8);
static_assert(offsetof(kelm_revertive_record, value) == 12);
static_assert(offsetof(kelm_revertive_record, text) == 16);
static_assert(sizeof(kelm_revertive_record::text) == 256);
static_assert(offsetof(kelm_revertive_record, kind) == 272);
static_assert(sizeof(kelm_revertive_record) == 276);

// Parsed command: name, 32 parts, value (char pointers), an unsigned 32-bit part count, an
// 8-bit flag, and the owned buffer pointer.
static_assert(offsetof(kelm_command_record, name) == 0);
static_assert(offsetof(kelm_command_record, parts) == pick(4, 8));
static_assert(sizeof(kelm_command_record::parts) == pick(128, 256));
static_assert(offsetof(kelm_command_record, value) == pick(132, 264));
static_assert(offsetof(kelm_command_record, partCount) == pick(136, 272));
static_assert(sizeof(kelm_command_record::partCount) == 4);
static_assert(offsetof(kelm_command_record, hasValue) == pick(140, 276));
static_assert(sizeof(kelm_command_record::hasValue) == 1);
static_assert(offsetof(kelm_command_record, buffer) == pick(144, 280));
static_assert(sizeof(kelm_command_record) == pick(148, 288));

// The interface object is its table pointer and nothing else.
static_assert(sizeof(kelm_client_callback) == sizeof(void*));

// The numbers that travel in the records and calls.
static_assert(kelmKindRouter == 1 && kelmKindInfo == 2 && kelmKindGpi == 3 && kelmKindDatabase == 4);
static_assert(kelmCommand == 0 && kelmRevertive == 1 && kelmControl == 2 && kelmParent == 3 && kelmTimer == 4 &&
              kelmRelease == 5 && kelmDatabase == 6 && kelmExtra == 7);
static_assert(kelmDestroyAndFree == 1);
// A timer id and an integer reply travel in pointer-sized values.
static_assert(sizeof(intptr_t) == sizeof(void*));

}  // namespace
