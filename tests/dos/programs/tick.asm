; Hooks INT 1Ch, waits for a key, puts the old vector back and shows how
; many ticks its handler saw and how far the BIOS tick count moved.
org 100h
  mov ax, 351Ch
  int 21h
  mov [old_offset], bx
  mov [old_segment], es
  mov ax, 251Ch
  mov dx, handler
  int 21h
  push ds
  mov ax, 40h
  mov ds, ax
  mov ax, [6Ch]
  pop ds
  mov [start_ticks], ax
  xor ah, ah
  int 16h
  push ds
  mov ax, 40h
  mov ds, ax
  mov bx, [6Ch]
  pop ds
  sub bx, [start_ticks]
  push bx
  mov ax, 251Ch
  push ds
  lds dx, [old_offset]
  int 21h
  pop ds
  mov ax, [cs:count]
  call print_hex
  pop ax
  call print_hex
  mov ax, 4C00h
  int 21h
handler:
  inc word [cs:count]
  jmp far [cs:old_offset]
%include "lib.inc"
count dw 0
start_ticks dw 0
old_offset dw 0
old_segment dw 0
