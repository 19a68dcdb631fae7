; Hello through function 09h and through a handle (40h); exit code 7.
org 100h
  mov dx, greeting
  mov ah, 09h
  int 21h
  mov ah, 40h
  mov bx, 1
  mov cx, handle_length
  mov dx, handle_text
  int 21h
  mov ax, 4C07h
  int 21h
greeting db 'Hello from DOS', 13, 10, '$'
handle_text db 'Through a handle', 13, 10
handle_length equ $ - handle_text
