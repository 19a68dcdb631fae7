; Resets the mouse driver and shows AX and BX, then polls function 03h
; until the left button is down and shows the position, then the motion
; counters (0Bh).
org 100h
  xor ax, ax
  int 33h
  call print_hex
  mov ax, bx
  call print_hex
  mov ax, 1
  int 33h
wait_press:
  mov ax, 3
  int 33h
  test bx, 1
  jz wait_press
  mov ax, cx
  call print_hex
  mov ax, dx
  call print_hex
  mov ax, 0Bh
  int 33h
  mov ax, cx
  call print_hex
  mov ax, dx
  call print_hex
  mov ax, 4C00h
  int 21h
%include "lib.inc"
