; Reads keys through INT 16h 00h and shows each as AX (scan code, then
; the character) until Escape.
org 100h
again:
  xor ah, ah
  int 16h
  call print_hex
  cmp al, 27
  jne again
  mov ax, 4C00h
  int 21h
%include "lib.inc"
