; Waits for a key by polling, as many programs do: first INT 16h 01h in a
; loop, then INT 21h 0Bh in a loop; shows each key read.
org 100h
bios_poll:
  mov ah, 01h
  int 16h
  jz bios_poll
  xor ah, ah
  int 16h
  call print_hex
dos_poll:
  mov ah, 0Bh
  int 21h
  or al, al
  jz dos_poll
  mov ah, 08h
  int 21h
  xor ah, ah
  call print_hex
  mov ax, 4C00h
  int 21h
%include "lib.inc"
