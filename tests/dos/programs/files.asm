; Writes OUT.TXT through a handle, reads it back, shows it; then tries
; to open the read-only RO.TXT for writing and shows the error code.
org 100h
  mov ah, 3Ch
  xor cx, cx
  mov dx, out_name
  int 21h
  jc failed
  mov bx, ax
  mov ah, 40h
  mov cx, text_length
  mov dx, text
  int 21h
  jc failed
  mov ah, 3Eh
  int 21h
  mov ax, 3D00h
  mov dx, out_name
  int 21h
  jc failed
  mov bx, ax
  mov ah, 3Fh
  mov cx, 100
  mov dx, buffer
  int 21h
  jc failed
  push ax
  mov ah, 3Eh
  int 21h
  pop cx
  mov ah, 40h
  mov bx, 1
  mov dx, buffer
  int 21h
  mov ax, 3D01h
  mov dx, ro_name
  int 21h
  jnc opened
  call print_hex
  mov ax, 4C00h
  int 21h
opened:
  mov si, not_refused
  call print_str
failed:
  mov ax, 4C01h
  int 21h
%include "lib.inc"
out_name db 'OUT.TXT', 0
ro_name db 'RO.TXT', 0
not_refused db 'opened for writing', 0
text db 'written by DOS', 13, 10
text_length equ $ - text
buffer times 100 db 0
