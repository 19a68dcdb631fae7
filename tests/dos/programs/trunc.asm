; Ends two files where it stands, by writing no bytes as DOS programs do:
; CUT.TXT at 4 (cut), GROW.TXT at 5 (grown with zero bytes).
org 100h
  mov dx, cut
  mov cx, 4
  call end_at
  mov dx, grow
  mov cx, 5
  call end_at
  mov ax, 4C00h
  int 21h

; Opens the file named at DS:DX for writing, moves to CX, writes nothing.
end_at:
  push cx
  mov ax, 3D01h
  int 21h
  mov bx, ax
  mov ax, 4200h
  pop dx
  xor cx, cx
  int 21h
  mov ah, 40h
  xor cx, cx
  int 21h
  mov ah, 3Eh
  int 21h
  ret

cut db 'CUT.TXT', 0
grow db 'GROW.TXT', 0
