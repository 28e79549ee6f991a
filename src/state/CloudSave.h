// The cloud save's payload: one SAVEDATA as the binary object graph that
// .NET's BinaryFormatter writes, so a save made by the phone game reads here
// and ours reads there.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Nrbf.h"
#include "state/Records.h"

// The assembly named in the library record we write; on read any name goes.
inline constexpr char kSaveLibraryName[] =
    "Coinche, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The graph SerializeObject writes: SAVEDATA (id 1) in library 2, its myInfo by
// reference to PlayerDetail (id 3), the name as string object 4.
eng::nrbf::Document SaveDataDocument(const SAVEDATA& data);

std::vector<uint8_t> SerializeObject(const SAVEDATA& data);

// Any well-formed stream whose root is a SAVEDATA whose myInfo is a
// PlayerDetail; members are found by name, in any order, extra ones ignored.
// A null name reads as "" (a profile's name is never absent). The error says
// why a stream was refused.
eng::nrbf::Result<SAVEDATA> DeserializeObject(std::span<const uint8_t> bytes);
