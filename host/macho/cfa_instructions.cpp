// Walking the instruction stream opcode by opcode: the register operands are renumbered, every
// other operand copied as it is.
#include "macho/cfa_instructions.h"

#include "macho/load_error.h"

namespace kzr::host::macho {
namespace {

// Rewrites a call frame instruction stream into another register numbering, decoding each
// instruction just far enough to find its register operands. AppendRenumberedInstructions reads an
// opcode byte, handles the three forms that pack an operand into its low six bits, and looks the
// others up in a table that says which operands follow. The helpers share the cursor `at`, which
// each moves past what it read, and append to one output, so they must run in operand order. A
// failure throws part way and leaves in `out` what was appended before it.
constexpr uint64_t kDarwinEbp = 4, kDarwinEsp = 5;

uint64_t Renumbered(uint64_t darwinRegister) {
  if (darwinRegister == kDarwinEbp) return 5;  // EBP here
  if (darwinRegister == kDarwinEsp) return 4;  // ESP here
  return darwinRegister;
}

// What follows an opcode of the extended set (the low six bits zero in the high-bits form).
enum class Operands { kNone, kRegister, kRegisterNumber, kRegisterRegister, kNumber, kByte, kTwoBytes, kFourBytes, kRefused };

struct Opcode {
  uint8_t code;
  const char* name;
  Operands operands;
};

// Refused instructions are listed too, so that the failure can give their name instead of a bare
// number.
const Opcode kOpcodes[] = {
    {0x00, "DW_CFA_nop", Operands::kNone},
    {0x01, "DW_CFA_set_loc", Operands::kRefused},
    {0x02, "DW_CFA_advance_loc1", Operands::kByte},
    {0x03, "DW_CFA_advance_loc2", Operands::kTwoBytes},
    {0x04, "DW_CFA_advance_loc4", Operands::kFourBytes},
    {0x05, "DW_CFA_offset_extended", Operands::kRegisterNumber},
    {0x06, "DW_CFA_restore_extended", Operands::kRegister},
    {0x07, "DW_CFA_undefined", Operands::kRegister},
    {0x08, "DW_CFA_same_value", Operands::kRegister},
    {0x09, "DW_CFA_register", Operands::kRegisterRegister},
    {0x0a, "DW_CFA_remember_state", Operands::kNone},
    {0x0b, "DW_CFA_restore_state", Operands::kNone},
    {0x0c, "DW_CFA_def_cfa", Operands::kRegisterNumber},
    {0x0d, "DW_CFA_def_cfa_register", Operands::kRegister},
    {0x0e, "DW_CFA_def_cfa_offset", Operands::kNumber},
    {0x0f, "DW_CFA_def_cfa_expression", Operands::kRefused},
    {0x10, "DW_CFA_expression", Operands::kRefused},
    {0x11, "DW_CFA_offset_extended_sf", Operands::kRegisterNumber},  // a signed number: copied as its bytes
    {0x12, "DW_CFA_def_cfa_sf", Operands::kRegisterNumber},
    {0x13, "DW_CFA_def_cfa_offset_sf", Operands::kNumber},
    {0x14, "DW_CFA_val_offset", Operands::kRegisterNumber},
    {0x15, "DW_CFA_val_offset_sf", Operands::kRegisterNumber},
    {0x16, "DW_CFA_val_expression", Operands::kRefused},
    {0x2e, "DW_CFA_GNU_args_size", Operands::kNumber},
    {0x2f, "DW_CFA_GNU_negative_offset_extended", Operands::kRegisterNumber},
};

const Opcode* Find(uint8_t code) {
  for (const Opcode& opcode : kOpcodes) {
    if (opcode.code == code) return &opcode;
  }
  return nullptr;
}

// Copies a LEB128 number's bytes as they stand (its sign does not matter for a copy).
void CopyLeb(std::string_view bytes, size_t& at, std::vector<uint8_t>& out, const std::string& where) {
  // The read serves to find where the number ends; the bytes from `start` to there are then copied
  // unchanged, so 80 01 stays 80 01.
  const size_t start = at;
  ReadUnsignedLeb(bytes, at, where);
  out.insert(out.end(), bytes.begin() + start, bytes.begin() + at);
}

void CopyBytes(std::string_view bytes, size_t& at, size_t count, std::vector<uint8_t>& out, const std::string& where) {
  // `at` never passes the end, so the subtraction cannot wrap, as adding `count` to `at` could.
  if (bytes.size() - at < count) FailLoad(where, "a call frame instruction runs past its record");
  out.insert(out.end(), bytes.begin() + at, bytes.begin() + at + count);
  at += count;
}

void AppendRegister(std::string_view bytes, size_t& at, std::vector<uint8_t>& out, const std::string& where) {
  // Decoding and encoding again can shorten a padded number: 85 00 reads as 5 and is written as
  // the single byte 04.
  AppendUnsignedLeb(Renumbered(ReadUnsignedLeb(bytes, at, where)), out);
}

void CopyOperands(const Opcode& opcode, std::string_view bytes, size_t& at, std::vector<uint8_t>& out, const std::string& where) {
  switch (opcode.operands) {
    case Operands::kNone: break;
    case Operands::kRegister: AppendRegister(bytes, at, out, where); break;
    case Operands::kRegisterNumber: AppendRegister(bytes, at, out, where); CopyLeb(bytes, at, out, where); break;
    case Operands::kRegisterRegister: AppendRegister(bytes, at, out, where); AppendRegister(bytes, at, out, where); break;
    case Operands::kNumber: CopyLeb(bytes, at, out, where); break;
    case Operands::kByte: CopyBytes(bytes, at, 1, out, where); break;
    case Operands::kTwoBytes: CopyBytes(bytes, at, 2, out, where); break;
    case Operands::kFourBytes: CopyBytes(bytes, at, 4, out, where); break;
    case Operands::kRefused: FailLoad(where, std::string(opcode.name) + " is a call frame instruction the loader does not carry over");
  }
}

}  // namespace

void AppendRenumberedInstructions(std::string_view bytes, std::vector<uint8_t>& out, const std::string& where) {
  size_t at = 0;
  while (at < bytes.size()) {
    // The cursor now stands on the first operand, where the helpers expect it.
    const uint8_t code = static_cast<uint8_t>(bytes[at++]);
    const uint8_t high = code & 0xc0;
    if (high == 0x40) {  // DW_CFA_advance_loc
      // The low six bits are a distance in code, not a register, so the byte passes whole.
      out.push_back(code);
    } else if (high == 0x80) {  // DW_CFA_offset: the register in the low six bits, then the offset
      // 0x84 holds register 4, which becomes 5, and 0x85 is written. The result still fits in six
      // bits, as renumbering only swaps 4 and 5.
      const uint64_t reg = Renumbered(code & 0x3f);
      out.push_back(static_cast<uint8_t>(0x80 | reg));
      CopyLeb(bytes, at, out, where);
    } else if (high == 0xc0) {  // DW_CFA_restore
      out.push_back(static_cast<uint8_t>(0xc0 | Renumbered(code & 0x3f)));
    } else {
      const Opcode* opcode = Find(code);
      // Without knowing the operands' length the walk could not find the next opcode, so it stops
      // here.
      if (opcode == nullptr) FailLoad(where, "call frame instruction " + Hex(code) + " is not one the loader knows");
      out.push_back(code);
      CopyOperands(*opcode, bytes, at, out, where);
    }
  }
}

uint64_t ReadUnsignedLeb(std::string_view bytes, size_t& at, const std::string& where) {
  uint64_t value = 0;
  // Ends at the record's end or after ten bytes (shifts 0 to 63), since shifting a 64-bit value by
  // 70 would be undefined. 80 01 gives 0 + (1 << 7) = 128.
  for (unsigned shift = 0; at < bytes.size() && shift < 64; shift += 7) {
    const uint8_t byte = static_cast<uint8_t>(bytes[at++]);
    value |= uint64_t{byte & 0x7fu} << shift;
    if ((byte & 0x80) == 0) return value;
  }
  FailLoad(where, "a LEB128 number runs past its record");
}

void AppendUnsignedLeb(uint64_t value, std::vector<uint8_t>& out) {
  // The body runs before the test so that zero still writes one byte, 00; 128 writes 80, then 01.
  do {
    uint8_t byte = value & 0x7f;
    value >>= 7;
    out.push_back(static_cast<uint8_t>(byte | (value != 0 ? 0x80 : 0)));
  } while (value != 0);
}

}  // namespace kzr::host::macho
