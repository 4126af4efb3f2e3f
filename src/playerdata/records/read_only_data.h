#pragma once

// A saved record whose observable mirrors are bound by Create: after it, every value set on a
// mirror is written back into the record's plain field, which the save writer reads.
class IReadOnlyData {
 public:
  virtual ~IReadOnlyData() = default;
  virtual void Create() = 0;
};

// Marker of the saved records that have no mirrors to bind.
class IClientData {
 public:
  virtual ~IClientData() = default;
};
