; A filter: its first line read with function 0Ah and written back as
; "[line]" through 02h, then the rest of standard input through handle 0
; (3Fh) in upper case to handle 1 (40h), until the input ends; exit code 0.
org 100h
  mov dx, line
  mov ah, 0Ah
  int 21h
  mov dl, '['
  call put
  mov si, line + 2
  xor ch, ch
  mov cl, [line + 1]
.title:
  jcxz .closed
  mov dl, [si]
  call put
  inc si
  dec cx
  jmp .title
.closed:
  mov dl, ']'
  call put
  mov dl, 13
  call put
  mov dl, 10
  call put
again:
  mov ah, 3Fh
  xor bx, bx
  mov cx, 1
  mov dx, ch1
  int 21h
  jc done
  or ax, ax
  jz done
  mov al, [ch1]
  cmp al, 'a'
  jb .write
  cmp al, 'z'
  ja .write
  sub al, 20h
.write:
  mov [ch1], al
  mov ah, 40h
  mov bx, 1
  mov cx, 1
  mov dx, ch1
  int 21h
  jmp again
done:
  mov ax, 4C00h
  int 21h
put:
  mov ah, 02h
  int 21h
  ret
ch1 db 0
line db 40, 0
  times 41 db 0
